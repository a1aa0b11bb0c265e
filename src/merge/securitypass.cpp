#include "outputpasses.h"

PassResult SecurityPass(const PassContext&)
{
    return {};
}
