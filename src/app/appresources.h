#pragma once

// Registers the program's pictures with Qt's resource system. The resources live in a static library, where
// nothing else would keep them linked in; safe to call more than once.
void initAppResources();
