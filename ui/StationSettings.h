#pragma once
// What the main window remembers of the station from one start to the next: the header lines, the
// categories, the contest, where the exchange groups come from, and the folder of the last log.
// The soapbox and the claimed score belong to one log and are not kept.

class QWidget;
class TForm1;

namespace tarvelo::ui {

class SettingsStore;

// Sets the window's station entries in `settings`.
void SaveStation(const TForm1& form, SettingsStore& settings);

// Fills the window from `settings`. Settings of another program or another format leave the window
// as it starts; so does each value that fits no entry.
void LoadStation(TForm1& form, const SettingsStore& settings);

// Says in a warning box over `parent` why `settings` could not be kept, the first time only.
void SayUnkeptSettings(QWidget* parent, SettingsStore& settings);

}  // namespace tarvelo::ui
