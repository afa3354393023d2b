// Stand-in of the library-files manager of the product family: for now only its start-up exports.

#define DZT_SIBLING_NAME u"FetchKeeper100x32"
#include "siblings/common/SiblingStartup.h"
