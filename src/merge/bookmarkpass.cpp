#include "outputpasses.h"

PassResult BookmarkPass(const PassContext&)
{
    return {};
}
