// Stand-in of the grid and settings library of the product family: for now only its start-up exports.

#define DZT_SIBLING_NAME u"DorvanGl100x32"
#include "siblings/common/SiblingStartup.h"
