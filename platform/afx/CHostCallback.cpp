/*
 * Gives the host callback interface its out-of-line virtual destructor.
 */
#include "platform/afx/CHostCallback.h"

CHostCallback::~CHostCallback() = default;
