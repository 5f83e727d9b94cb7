#pragma once
// The Info box: what the program does, where Cabrillo is described, and its version.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace tarvelo::ui {

// The box's lines, as plain text.
QStringList InfoLines();

// Where the box's last paragraph points for Cabrillo.
inline const QUrl kCabrilloUrl("https://wwrof.org/cabrillo/");

// Shows the box over `parent`, wide enough that no line wraps; its address is a link that
// `openUrl` opens.
void ShowInfoBox(QWidget* parent, const std::function<void(const QUrl&)>& openUrl);

}  // namespace tarvelo::ui
