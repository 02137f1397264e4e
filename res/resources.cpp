/*
 * Registers the Qt resource bundle; Q_INIT_RESOURCE sits in a file-level helper, outside namespace
 * res, as Qt requires.
 */
#include "res/resources.h"

#include <QtCore/QtGlobal>

static void InitVantorResources() { Q_INIT_RESOURCE(vantor); }

namespace res {
void InitResources() { InitVantorResources(); }
}  // namespace res
