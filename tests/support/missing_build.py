"""What a test of the web or the Windows build does when that build is not
there: it skips, saying so, as anywhere else. Under CI=true it fails, since
./setup test, which CI runs, makes both builds before their tests: a build
missing there is a fault, not a reason to pass. A program the test drives
that is not installed is the machine's lack, and skips."""
import os
import shutil
import sys

SKIP = 77


def missing_build(reason):
    """Ends the test: skipped, or failed under CI=true."""
    if os.environ.get("CI") == "true":
        print("FAIL: %s; under CI=true ./setup test has made it" % reason)
        sys.exit(1)
    print("SKIP: %s" % reason)
    sys.exit(SKIP)


def skip_unless_installed(tools):
    """Skips the test while a program it drives is not installed. A missing
    tool is the machine's, not the build's, so this skips under CI=true too."""
    for tool in tools:
        if shutil.which(tool) is None:
            print("SKIP: %s is missing (./setup test installs it)" % tool)
            sys.exit(SKIP)
