#pragma once

// Qt reads and writes text in the locale's character set and wants it to be
// UTF-8; when it is not (no LANG at all gives "C", which is ASCII), Qt
// switches to a UTF-8 locale itself and says so in four lines on standard
// error. Run before the application object exists, this makes the same
// switch in the environment Qt reads, silently: the character set of the
// user's locale, or of "C", becomes UTF-8; their language and formats stay.
void PreferUtf8CharacterSet();
