/*
 * Takes its own copy of a record and does nothing with it.
 */
#include "ddns_handler.h"

void DDNSHandler::dbgShowRecord(_tag_DDNS_INFO_ record) { (void)record; }
