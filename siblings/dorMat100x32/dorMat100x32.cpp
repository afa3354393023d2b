// Stand-in of the material and article library of the product family: for now only its start-up exports.

#define DZT_SIBLING_NAME u"dorMat100x32"
#include "siblings/common/SiblingStartup.h"
