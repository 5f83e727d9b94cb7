#pragma once
// Every choice that a conversion run reads, one field per control of the main window.

#include <string>
#include <vector>

namespace tarvelo {

enum class SentSource { Default, Fixed, Field };
enum class ReceivedSource { Default, Field };
enum class ModeMapping { AllAsRtty, Distinct };
enum class SerialWidth { One, Two, Three };

struct ConversionOptions {
  std::string SourceFile;
  // Where the Cabrillo file goes; empty means beside the source, named after the call.
  std::string OutputFile;

  std::string CallUsed;
  std::string ClaimedScore = "0";
  std::string Club;
  std::string OperatorName;
  std::string Email;
  std::string Address1;
  std::string Address2;
  std::string Address3;
  std::string Operators;
  std::vector<std::string> Soapbox;

  int ContestIndex = 0;
  std::string ContestName;

  std::string CategoryOperator = "SINGLE-OP";
  std::string CategoryBand = "ALL";
  std::string CategoryMode = "CW";
  std::string CategoryPower = "LOW";
  std::string CategoryTransmitter = "ONE";
  std::string CategoryStation = "FIXED";
  std::string CategoryTime;
  std::string CategoryOverlay;
  std::string CategoryAssisted = "ASSISTED";
  std::string Location = "DX   - outside USA and Canada";

  SentSource SentGroupSource = SentSource::Default;
  std::string SentGroupText;  // the fixed group, or the serial number to send next
  bool AutoIncrease = false;
  std::string SentGroupField;

  ReceivedSource ReceivedGroupSource = ReceivedSource::Default;
  std::string ReceivedGroupField;
  bool SecondFieldEnabled = false;
  std::string SecondReceivedField;
  bool StateAsSrx = false;

  ModeMapping DigitalModeMapping = ModeMapping::AllAsRtty;
  SerialWidth SerialFormat = SerialWidth::One;
};

}  // namespace tarvelo
