"""What a test of the web or the Windows build does when that build is not
there: it skips, saying so, as anywhere else. Under CI=true it fails, since
./setup test, which CI runs, makes both builds before their tests: a build
missing there is a fault, not a reason to pass."""
import os
import sys

SKIP = 77


def missing_build(reason):
    """Ends the test: skipped, or failed under CI=true."""
    if os.environ.get("CI") == "true":
        print("FAIL: %s; under CI=true ./setup test has made it" % reason)
        sys.exit(1)
    print("SKIP: %s" % reason)
    sys.exit(SKIP)
