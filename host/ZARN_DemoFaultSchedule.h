// The fault of the command line (--fault, --fault-after, --fault-for) switched on and off on the
// host's main-window timers, for either front end.
#pragma once

class CZARN_DemoHost;

// Switches the options' fault on now (--fault-after 0) or after --fault-after seconds, and off
// again --fault-for seconds later (0: it stays). Nothing for --fault none. Only after Start.
void ZARN_DemoScheduleFault(CZARN_DemoHost& host);
