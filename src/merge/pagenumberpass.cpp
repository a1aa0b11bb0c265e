#include "outputpasses.h"

PassResult PageNumberPass(const PassContext&)
{
    return {};
}
