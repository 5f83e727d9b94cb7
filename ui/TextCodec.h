#pragma once
// Texts between the window (Unicode) and the engine (8-bit Windows-1250 bytes).

#include <QString>

#include <string>

namespace tarvelo::ui {

// What the user typed, as Windows-1250 bytes; a character it cannot hold becomes "?".
std::string ToEngine(const QString& text);

// A text from the engine: UTF-8 where the bytes are valid UTF-8, else Windows-1250.
QString FromEngine(const std::string& bytes);

// The text as a field that forces capitals shows it: each letter that Windows-1250 holds in both
// cases as its capital, the way the file will have it.
QString Capitals(const QString& text);

// The text as a box shows it: each control character but the line feed, and each C1 code, as "?".
QString Visible(const QString& text);

// A file path as the file system's own bytes, and back.
std::string PathToEngine(const QString& path);
QString PathFromEngine(const std::string& path);

}  // namespace tarvelo::ui
