#include "package/Pkg_krd00900.h"

#include "package/testeprodunit.h"

void IniProc()
{
    Cli_krd00900::CriaTesteProd();
}
