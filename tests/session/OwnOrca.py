#!/usr/bin/python3
# Runs the installed Orca as the test's own screen reader, beside any screen
# reader the user runs: the same program, settings and debug log, under a
# process name of its own. Orca's start-up looks for other processes named
# "orca" (pgrep -u UID -x orca): with --replace it SIGKILLs them, and without
# it refuses to start beside one. Here it neither names itself "orca" nor looks
# for others, so it signals nobody and nobody finds it by that name.
#
# Usage: OwnOrca.py ORCA-SCRIPT PROCESS-NAME [orca's own options...]
import importlib.machinery
import importlib.util
import sys


def main():
    if len(sys.argv) < 3:
        sys.stderr.write("usage: OwnOrca.py ORCA-SCRIPT PROCESS-NAME [OPTION...]\n")
        return 2
    script, name, options = sys.argv[1], sys.argv[2], sys.argv[3:]
    loader = importlib.machinery.SourceFileLoader("installed_orca", script)
    found = importlib.util.spec_from_loader("installed_orca", loader)
    orca = importlib.util.module_from_spec(found)
    loader.exec_module(orca)

    set_name = orca.setProcessName
    orca.setProcessName = lambda _wanted: set_name(name)
    orca.otherOrcas = lambda: []
    sys.argv = [script] + options
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
