// Stand-in of the address book of the product family: for now only its start-up exports.

#define DZT_SIBLING_NAME u"AddrStore100x32"
#include "siblings/common/SiblingStartup.h"
