#pragma once

class QLabel;
class QString;
class QWidget;

namespace forms {

// What assistive technologies (a screen reader, through AT-SPI on Linux)
// meet of the design controls: a label reads its own text, or nothing when
// it is empty; a label that takes clicks is a button with a press action;
// panels are groups, figures are graphics, windows are windows. Names and
// descriptions set on a control (accessibleName, accessibleDescription) take
// the place of its text. A control that lies wholly behind opaque siblings
// is reported as not showing. Actions obey the same rule as input: on a
// control that may not act now they do nothing; they run after the request
// has been answered, so a handler that opens a modal prompt or ends the
// program does not hold up the assistive technology.
void InstallAccessibility();

// Whether an action may act on a control now: when input may (AcceptsInput)
// and no modal prompt of another window is open.
bool MayActNow(const QWidget& control);

// Has a screen reader speak text as news of window, at once when window is
// the active one, else once it is activated. Nothing is drawn.
void AnnounceNews(QWidget& window, const QString& text);

// Whether setting a label's text is told to assistive technologies only when
// the text changes, or every time: a verdict repeated word for word is still
// news to a player who cannot see the window.
enum class Announce { Changes, Always };

// Sets a label's text and tells assistive technologies what changed, so that
// a screen reader can speak the new text. With Announce::Changes nothing
// happens when the text stays the same.
void SetLabelText(QLabel& label, const QString& text, Announce announce = Announce::Changes);

}  // namespace forms
