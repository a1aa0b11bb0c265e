#include "outputpasses.h"

PassResult InformationPass(const PassContext&)
{
    return {};
}
