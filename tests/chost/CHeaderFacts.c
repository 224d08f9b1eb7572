/* zarn/zarn_com.h compiled as C99: its facts for CHeaderLayoutTest.cpp. */
#define ZARN_FACTS_FUNCTION ZarnHeaderFactsOfC
#define ZARN_IIDS_FUNCTION ZarnHeaderIidsOfC
#include "tests/chost/HeaderFactTable.h"
