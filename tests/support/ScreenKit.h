#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace mv::test {

// Helpers for driving screens in tests.

// Runs `step` on the next modal dialog once its own event loop runs; a dialog that the
// step leaves open is closed afterwards, so a failing test cannot hang.
void whenModal(std::function<void(QDialog*)> step);

// Types text into a field as key events; letters outside ASCII arrive as key events
// that carry their text, a line feed as the Return key.
void typeText(QWidget* field, const QString& text);
// Replaces the text of the line edit `objectName` under `parent` by typing.
void typeInto(QWidget* parent, const QString& objectName, const QString& text);
// Picks the entry at `position` of the combo box `objectName` under `parent`.
void pickEntry(QWidget* parent, const QString& objectName, int position);
// Clicks the button `objectName` under `parent`.
void clickButton(QWidget* parent, const QString& objectName);

} // namespace mv::test
