#include "app/report_run.h"

void RunReport(const RunSettings&) {}
