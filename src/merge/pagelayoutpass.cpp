#include "outputpasses.h"

PassResult PageLayoutPass(const PassContext&)
{
    return {};
}
