// zarn/zarn_com.h compiled as C++, as a C++ host may include it instead of the platform's C++
// headers: its facts for CHeaderLayoutTest.cpp.
#define ZARN_FACTS_FUNCTION ZarnHeaderFactsOfCxx
#define ZARN_IIDS_FUNCTION ZarnHeaderIidsOfCxx
#include "tests/chost/HeaderFactTable.h"
