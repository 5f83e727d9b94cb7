// Writes a deterministic synthetic contest log of N QSOs in ADIF to stdout, for benchmarks.
// usage: generate_log N [--lf | --field-per-line | --sweepstakes]   (CR LF line ends and one record a line
// by default; --sweepstakes: with the precedence, check and section a Sweepstakes log has)
//    or: generate_log MIB --shape lengths-past|line-ends|many-tags|left-out   (MIB MiB of records of a
// shape that costs a reader most: tags whose declared lengths reach 480,000 bytes past the tags after
// them, in records of 3 MiB; one record with the MiB in line feeds between two tags; records of
// 5,000 tags each; records without fields)

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Band {
  const char* name;
  int lowKhz;
};
constexpr Band kBands[] = {{"160M", 1800}, {"80M", 3500}, {"40M", 7000}, {"20M", 14000}, {"15M", 21000}, {"10M", 28000}};
constexpr const char* kModes[] = {"CW", "SSB", "RTTY", "FT8"};
constexpr const char* kStates[] = {"MA", "CT", "NY", "TX", "CA", "OH", "FL", "WA"};
constexpr const char* kSections[] = {"EMA", "CT", "WNY", "STX", "SCV", "OH", "WCF", "WWA"};
constexpr const char* kPrecedences[] = {"Q", "A", "B", "U", "M", "S"};

std::uint32_t state = 2463534242u;
std::uint32_t Next() {  // xorshift32: the same log on every machine
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

void Field(std::string& out, const char* name, const std::string& value, const char* separator) {
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(value.size());
  out += '>';
  out += value;
  out += separator;
}

}  // namespace

// Writes `mib` MiB of records of the shape named `shape` after a header; false for no such shape.
bool WriteShape(const char* shape, long mib) {
  const std::size_t size = static_cast<std::size_t>(mib) << 20;
  const std::string qso = "<CALL:5>G4ABC <QSO_DATE:8>20231125 <TIME_ON:4>1200 <BAND:3>20M <FREQ:6>14.025 <MODE:2>CW ";
  const auto repeat = [](std::string& out, const std::string& text, std::size_t bytes) {
    for (std::size_t n = 0; n < bytes; n += text.size()) out += text;
  };
  std::string out = "Shaped log for Tarvelo benchmarks\n<EOH>\n";
  std::string record;
  if (std::strcmp(shape, "lengths-past") == 0) {
    record = qso;
    repeat(record, "<APP_X:480000>x ", std::min<std::size_t>(size, 3 << 20));
    record += "<EOR>\n";
  } else if (std::strcmp(shape, "many-tags") == 0) {
    record = qso;
    for (int tag = 0; tag < 5000; ++tag) record += "<APP_X_" + std::to_string(tag) + ":3>abc ";
    record += "<EOR>\n";
  } else if (std::strcmp(shape, "left-out") == 0) {
    record = "<EOR>";
  } else if (std::strcmp(shape, "line-ends") == 0) {
    std::fputs(out.c_str(), stdout);
    std::fputs(qso.c_str(), stdout);
    const std::string feeds(1 << 20, '\n');
    for (long i = 0; i < mib; ++i) std::fwrite(feeds.data(), 1, feeds.size(), stdout);
    std::fputs("<EOR>\n", stdout);
    return true;
  } else {
    return false;
  }
  std::fputs(out.c_str(), stdout);
  for (std::size_t written = 0; written < size; written += record.size()) {
    std::fwrite(record.data(), 1, record.size(), stdout);
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s N [--lf | --field-per-line | --sweepstakes]\n", argv[0]);
    std::fprintf(stderr, "       %s MIB --shape lengths-past|line-ends|many-tags|left-out\n", argv[0]);
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  if (argc > 3 && std::strcmp(argv[2], "--shape") == 0) {
    if (!WriteShape(argv[3], count)) {
      std::fprintf(stderr, "%s: no shape %s\n", argv[0], argv[3]);
      return 2;
    }
    return std::ferror(stdout) ? 1 : 0;
  }
  const bool lf = argc > 2 && std::strcmp(argv[2], "--lf") == 0;
  const bool fieldPerLine = argc > 2 && std::strcmp(argv[2], "--field-per-line") == 0;
  const bool sweepstakes = argc > 2 && std::strcmp(argv[2], "--sweepstakes") == 0;
  const char* eol = lf || fieldPerLine ? "\n" : "\r\n";
  const char* separator = fieldPerLine ? "\n" : " ";

  std::string out = "Synthetic contest log for Tarvelo benchmarks";
  out += eol;
  Field(out, "ADIF_VER", "3.1.4", eol);
  Field(out, "PROGRAMID", "generate_log", eol);
  out += "<EOH>";
  out += eol;
  for (long i = 0; i < count; ++i) {
    const Band& band = kBands[Next() % 6];
    const char* mode = kModes[Next() % 4];
    const std::uint32_t r = Next();
    const std::string call = std::string(1, char('A' + r % 26)) + char('A' + r / 26 % 26) + std::to_string(r % 10) +
                             char('A' + r / 260 % 26) + char('A' + r / 6760 % 26) + char('A' + r / 175760 % 26);
    const int seconds = int(i * 86400 / (count > 0 ? count : 1));
    char time[8], freq[16];
    std::snprintf(time, sizeof time, "%02d%02d%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    const int khz = band.lowKhz + int(Next() % 300);
    std::snprintf(freq, sizeof freq, "%d.%03d", khz / 1000, khz % 1000);
    const bool phone = std::strcmp(mode, "SSB") == 0;
    Field(out, "CALL", call, separator);
    Field(out, "QSO_DATE", "20231125", separator);
    Field(out, "TIME_ON", time, separator);
    Field(out, "BAND", band.name, separator);
    Field(out, "FREQ", freq, separator);
    Field(out, "MODE", mode, separator);
    Field(out, "RST_SENT", phone ? "59" : "599", separator);
    Field(out, "RST_RCVD", phone ? "59" : "599", separator);
    // A Sweepstakes serial has at most four digits (its line gives it four places): a log of more
    // QSOs than any entrant makes counts on from 1 again.
    Field(out, "STX", std::to_string(sweepstakes ? i % 9999 + 1 : i + 1), separator);
    Field(out, "SRX", std::to_string(Next() % 3000 + 1), separator);
    Field(out, "STATE", kStates[Next() % 8], separator);
    Field(out, "GRIDSQUARE", "FN42", separator);
    if (sweepstakes) {
      Field(out, "PRECEDENCE", kPrecedences[Next() % 6], separator);
      Field(out, "CHECK", std::to_string(Next() % 90 + 10), separator);
      Field(out, "ARRL_SECT", kSections[Next() % 8], separator);
    }
    Field(out, "MY_GRIDSQUARE", "JN94AB", separator);
    Field(out, "CONTEST_ID", "CQ-WW-CW", separator);
    Field(out, "COMMENT", "Benchmark QSO", separator);
    out += "<EOR>";
    out += eol;
    if (out.size() > (1 << 20)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::ferror(stdout) ? 1 : 0;
}
