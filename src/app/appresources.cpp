/*
 * Registers the vellumo resource collection with Qt's resource system, so that its ":/" paths
 * resolve.
 */
#include "app/appresources.h"

#include <QtGlobal>

void InitAppResources()
{
    Q_INIT_RESOURCE(vellumo);
}
