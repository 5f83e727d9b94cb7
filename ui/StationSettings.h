#pragma once
// What the main window remembers of the station from one start to the next: the header lines, the
// categories, the contest, where the exchange groups come from, and the folder of the last log.
// The soapbox and the claimed score belong to one log and are not kept.

class QSettings;
class TForm1;

namespace tarvelo::ui {

// Writes the window's station entries into `settings`.
void SaveStation(const TForm1& form, QSettings& settings);

// Fills the window from `settings`. A file of another program or another format, or one that
// cannot be read, leaves the window as it starts; so does each value that fits no entry.
void LoadStation(TForm1& form, const QSettings& settings);

}  // namespace tarvelo::ui
