// Stand-in of the CAD connection of the product family: for now only its start-up exports.

#define DZT_SIBLING_NAME u"dorCADCon100x32"
#include "siblings/common/SiblingStartup.h"
