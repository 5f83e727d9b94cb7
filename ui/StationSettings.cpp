#include "StationSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalBlocker>

#include <utility>
#include <vector>

#include "SettingsStore.h"
#include "TextCodec.h"
#include "Unit1.h"

namespace tarvelo::ui {
namespace {

constexpr int kFormat = 1;  // the layout of the keys below; another value is a foreign file

// The fields kept as texts, by key.
std::vector<std::pair<const char*, QLineEdit*>> TextFields(const TForm1& form) {
  return {{"station/call", form.Edit2},         {"station/club", form.Edit3},
          {"station/name", form.Edit4},         {"station/email", form.Edit5},
          {"station/address1", form.Edit6},     {"station/address2", form.Edit7},
          {"station/address3", form.Edit8},     {"station/operators", form.Edit9},
          {"exchange/sentText", form.Edit12},   {"exchange/sentField", form.Edit14},
          {"exchange/receivedField", form.Edit11}, {"exchange/secondField", form.Edit13},
          {"period/from", form.Edit15},         {"period/to", form.Edit16},
          {"period/contestId", form.Edit17},    {"line/transmitterField", form.Edit18},
          {"line/gridLocator", form.Edit19}};
}

// The lists kept by their entry's text, by key: the contest first, as choosing it sets others.
std::vector<std::pair<const char*, QComboBox*>> Lists(const TForm1& form) {
  return {{"contest/name", form.ComboBox1},     {"category/operator", form.ComboBox2},
          {"category/band", form.ComboBox3},    {"category/power", form.ComboBox4},
          {"category/mode", form.ComboBox5},    {"category/location", form.ComboBox6},
          {"category/transmitter", form.ComboBox7}, {"category/assisted", form.ComboBox8},
          {"category/time", form.ComboBox9},    {"category/station", form.ComboBox10},
          {"category/overlay", form.ComboBox11}};
}

// The groups of radio buttons kept as the number of the one checked, by key.
std::vector<std::pair<const char*, std::vector<QRadioButton*>>> Choices(const TForm1& form) {
  return {{"exchange/sentSource", {form.RadioButton2, form.RadioButton1, form.RadioButton9}},
          {"exchange/receivedSource", {form.RadioButton5, form.RadioButton6}},
          {"exchange/serialFormat", {form.RadioButton3, form.RadioButton4, form.RadioButton10}},
          {"exchange/modeOption", {form.RadioButton7, form.RadioButton8}}};
}

std::vector<std::pair<const char*, QCheckBox*>> Flags(const TForm1& form) {
  return {{"exchange/autoIncrease", form.CheckBox1}, {"exchange/stateAsSrx", form.CheckBox2}};
}

}  // namespace

void SaveStation(const TForm1& form, SettingsStore& settings) {
  settings.SetValue("format", kFormat);
  for (const auto& [key, edit] : TextFields(form)) settings.SetValue(key, edit->text());
  for (const auto& [key, list] : Lists(form)) settings.SetValue(key, list->currentText());
  for (const auto& [key, buttons] : Choices(form)) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isChecked()) settings.SetValue(key, int(i));
    }
  }
  for (const auto& [key, box] : Flags(form)) settings.SetValue(key, box->isChecked());
  settings.SetValue("contest/otherName", form.otherContest_);
  settings.SetValue("files/lastFolder", form.lastFolder_);
  settings.SetValue("line/layoutFile", form.layoutPath_);
  settings.SetValue("window/size", form.KeptSize());
  settings.Remove("parts");
  for (const auto& [key, text] : form.KeptPartTexts()) settings.SetValue("parts/" + key, text);
}

void LoadStation(TForm1& form, const SettingsStore& settings) {
  if (settings.Value("format").toInt() != kFormat) return;
  // The parts as they were left, before the contest's rows are made from them.
  const QString partsGroup = "parts/";
  for (const QString& key : settings.Keys()) {
    if (key.startsWith(partsGroup) && settings.Value(key).canConvert<QString>()) {
      form.partTexts_[key.mid(partsGroup.size())] = settings.Value(key).toString().left(255);
    }
  }
  // A layout file's contests, before one of them is chosen.
  if (const QString layout = settings.Value("line/layoutFile").toString(); !layout.isEmpty()) form.LoadLayout(layout);
  for (const auto& [key, list] : Lists(form)) {
    const QVariant value = settings.Value(key);
    if (!value.canConvert<QString>()) continue;
    const int index = list->findText(value.toString(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0) continue;
    list->setCurrentIndex(index);
    if (list == form.ComboBox1) form.ComboBox1Change();  // the contest's presets, before the kept choices
  }
  // The texts and choices as they were, without the rules that typing into them applies.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (const auto& [key, edit] : TextFields(form)) quiet.push_back(std::make_unique<QSignalBlocker>(edit));
  for (const auto& [key, box] : Flags(form)) quiet.push_back(std::make_unique<QSignalBlocker>(box));
  for (const auto& [key, box] : Flags(form)) {
    const QVariant value = settings.Value(key);
    if (value.isValid()) box->setChecked(value.toBool());
  }
  for (const auto& [key, edit] : TextFields(form)) {
    const QVariant value = settings.Value(key);
    if (value.canConvert<QString>()) edit->setText(value.toString().left(edit->maxLength()));
  }
  for (const auto& [key, buttons] : Choices(form)) {
    bool known = false;
    const int index = settings.Value(key).toInt(&known);
    if (known && index >= 0 && index < int(buttons.size())) buttons[std::size_t(index)]->setChecked(true);
  }
  form.otherContest_ = settings.Value("contest/otherName").toString().left(255);
  form.lastFolder_ = settings.Value("files/lastFolder").toString();
  form.RestoreSize(settings.Value("window/size").toSize());
}

void SayUnkeptSettings(QWidget* parent, SettingsStore& settings) {
  const std::optional<QString> problem = settings.TakeProblem();
  if (!problem) return;
  QMessageBox box(QMessageBox::Warning, "Warning", Visible(*problem), QMessageBox::Ok, parent);
  box.exec();
}

}  // namespace tarvelo::ui
