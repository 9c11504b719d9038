"""Where the controls of the game's windows are, in twips from a window's top
left corner, as the build wrote them from the design tables
(tools/click_places). Scripts that click the game take every place from
here and hold none of their own.

The file is the one named by QUORVANE_CLICK_PLACES, which ctest sets to its
own tree's; without it, the one in build/ of this source tree."""
import json
import os

from missing_build import missing_build

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RELATIVE_PATH = os.path.join("tools", "click_places", "click_places.json")


class ClickPlaces:
    def __init__(self, path):
        try:
            with open(path, encoding="utf-8") as file:
                self.windows = json.load(file)
        except OSError as error:
            # A tree configured but not built has none: as with the web or
            # Windows build missing, the test skips, or fails under CI=true.
            missing_build("no click places at %s (%s): build the game first" % (path, error))

    def size(self, window):
        """A window's width and height."""
        return tuple(self.windows[window]["size"])

    def box(self, window, control):
        """A control's left, top, width and height."""
        return tuple(self.windows[window]["controls"][control]["box"])

    def click(self, window, control):
        """Where a click on a control lands on it."""
        return tuple(self.windows[window]["controls"][control]["click"])

    def cell(self, n):
        """Board cell n (1 to 42) on the main window."""
        return self.click("Form1", "Label%d" % n)

    def question(self, page, slot):
        """The names of the controls of a question on page 2 to 15; slot 0, 1
        and 2 is the Top, Middle and Bottom question."""
        return self.windows["Form%d" % page]["questions"][slot]

    def option(self, page, slot, position):
        """Option 1 to 4 of a question, counted from the left."""
        return self.click("Form%d" % page, self.question(page, slot)["options"][position - 1])

    def ok(self, page, slot):
        """The OK button of a question."""
        return self.click("Form%d" % page, self.question(page, slot)["ok"])

    def frame(self, page, slot):
        """The box of a question's frame."""
        return self.box("Form%d" % page, self.question(page, slot)["frame"])


def load(build=None):
    """The places of the build folder given; else QUORVANE_CLICK_PLACES's,
    else build/'s."""
    if build is not None:
        return ClickPlaces(os.path.join(build, RELATIVE_PATH))
    return ClickPlaces(os.environ.get("QUORVANE_CLICK_PLACES")
                       or os.path.join(SOURCE, "build", RELATIVE_PATH))
