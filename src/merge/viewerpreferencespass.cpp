#include "outputpasses.h"

PassResult ViewerPreferencesPass(const PassContext&)
{
    return {};
}
