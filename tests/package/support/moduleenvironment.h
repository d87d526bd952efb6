#pragma once

// The helper moved to the shared folder tests/support/; this old place only forwards there for
// the suites that still include it. New code includes "../support/moduleenvironment.h".
#include "../../support/moduleenvironment.h"
