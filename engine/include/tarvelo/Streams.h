#pragma once
// Where a run reads the ADIF log from and where it writes the Cabrillo file: files for the window
// and tarvelo-convert, memory for tests and for front ends that have no files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvelo {

// The ADIF log's bytes, read in pieces from the start.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies the next bytes into `buffer` and returns how many; 0 only at the end. Throws FileError.
  virtual std::size_t Read(std::span<char> buffer) = 0;
  // The source's size in bytes as far as it is known before reading; 0 when it is not.
  virtual std::uint64_t Size() const = 0;
  // What messages call the source: a file's path.
  virtual const std::string& Name() const = 0;
};

// What a file is for. A log (the ADIF file read, the Cabrillo file written) may be reached through
// any link of the user's or root's, and written into a device or a FIFO, where there is no file to
// lose. A file the program keeps for itself (the window's settings) is read and replaced only as a
// regular file, or through links the user or root owns to one: anything else is refused with
// `"PATH" is a FIFO, not a regular file!` (a folder, a device, a socket), or as another user's link.
enum class FileUse { Log, Kept };

// Bytes held in memory, not copied: `bytes` must outlive the source.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes, std::string name = "") : bytes_(bytes), name_(std::move(name)) {}
  std::size_t Read(std::span<char> buffer) override;
  std::uint64_t Size() const override { return bytes_.size(); }
  const std::string& Name() const override { return name_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string name_;
};

// A regular file read from its start, opened once: the checks are made on what was opened. It reads
// at most the size the file had then, and a file whose size or modification time has changed by the
// end of the reading is a failure: "The ADIF file changed while it was read; convert it again."
class FileSource : public ByteSource {
 public:
  // Opens `path` for reading; throws FileError "Cannot open", or `File "PATH" is not a regular file!`
  // for a folder, FIFO or device (which is never waited for); for a kept file, see FileUse.
  explicit FileSource(std::string path, FileUse use = FileUse::Log);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  std::size_t Read(std::span<char> buffer) override;
  std::uint64_t Size() const override { return size_; }
  const std::string& Name() const override { return path_; }

 private:
  // Throws the failure above when the file is no longer as it was opened.
  void CheckUnchanged() const;

  std::string path_;
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t read_ = 0;
  std::int64_t modifiedSeconds_ = 0;
  std::int64_t modifiedNanoseconds_ = 0;
};

// The Cabrillo file's bytes, handed over in pieces, then committed as a whole or discarded.
class CabrilloSink {
 public:
  virtual ~CabrilloSink() = default;
  // Takes the next bytes. Throws FileError.
  virtual void Write(std::string_view bytes) = 0;
  // The file is complete: it takes its place. Throws FileError, having discarded what was written.
  virtual void Commit() = 0;
  // The run failed: what was written is dropped, and whatever was there before stays. Never throws.
  virtual void Discard() noexcept = 0;
};

// Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE remove the temporary file of every FileSink
// being written, then end the program as the signal would. A program calls it once, at its start.
void RemoveTemporaryFilesOnSignals();

// Keeps the bytes in memory.
class MemorySink : public CabrilloSink {
 public:
  void Write(std::string_view bytes) override { pending_.append(bytes); }
  void Commit() override {
    committed_ = std::move(pending_);
    pending_.clear();
  }
  void Discard() noexcept override { pending_.clear(); }

  // The committed file; none before Commit().
  const std::optional<std::string>& Committed() const { return committed_; }

 private:
  std::string pending_;
  std::optional<std::string> committed_;
};

// Writes a file without putting an older one at risk: the bytes go to a temporary file in the same
// folder (".<name>.XXXXXX", six characters that make it unique, readable by its owner alone), which
// Commit() renames over the path. A sink that ends without Commit() removes its temporary file, so the path keeps what it
// had, or still has nothing. A path that is a symbolic link has the file it points to replaced; a
// path that names a device or a FIFO is written straight into, as there is no file to keep.
class FileSink : public CabrilloSink {
 public:
  // Opens the temporary file for `path`; throws FileError "Cannot create" naming `path`. A kept
  // file is never a stream, device or FIFO written into (FileUse).
  explicit FileSink(std::string path, FileUse use = FileUse::Log);
  // Removes the temporary file unless Commit() has put it in place.
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(std::string_view bytes) override;
  // Flushes the file to disk and puts it at the path, with the permission bits of the file it
  // replaces (less setuid, setgid and sticky; for a new file those a plain create gives), and where
  // the system allows its owner, group and extended attributes. Committing a committed sink does nothing.
  void Commit() override;
  void Discard() noexcept override;

 private:
  // Discards the sink and throws FileError for `operation` on its path ("Cannot write to standard
  // output" for "-").
  [[noreturn]] void Fail(const char* operation, std::error_code error);
  [[noreturn]] void Fail(const char* operation, int error);
  // Writes into `descriptor` from now on; throws FileError "Cannot create", having closed it.
  void Adopt(int descriptor);

  std::string path_;       // as given, for messages
  std::string target_;     // the file that Commit() replaces: the path with its links followed
  std::string temporary_;  // where the bytes go until Commit()
  int signalSlot_ = -1;    // where a signal finds temporary_ to remove it
  std::optional<unsigned> keptMode_;  // the permission bits of the file replaced, if any
  std::optional<unsigned> keptOwner_;  // its owner and group
  std::optional<unsigned> keptGroup_;
  std::FILE* file_ = nullptr;
};

}  // namespace tarvelo
