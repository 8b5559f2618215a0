/*
 * Runs HTTP, HTTPS and file transfers on one thread and turns their outcome into events. Submit
 * and Cancel put work in the inbox and wake the thread; Run takes the whole inbox, lets Begin set
 * up a curl handle for each spec, drives the handles and passes finished ones to End. Curl calls
 * the static callbacks of Transfer from inside that loop, so a Transfer's state needs no lock.
 * Events gather in a list local to Run and are published in one step for TakeEvents. A handle must
 * leave the multi handle before its Transfer is destroyed.
 */
#include "engine/web/WebWorker.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace engine {
namespace {

constexpr int kPollMilliseconds = 1000;  // a wakeup or curl's own timers end the wait sooner
constexpr long kMaxRedirects = 10;

// Truncates to whole milliseconds: 2.5 gives 2500, while anything below 0.001 gives 0, the same as
// a zero or negative input.
long Milliseconds(double seconds) {
  return seconds > 0 ? static_cast<long>(seconds * 1000) : 0;
}

// The length 3 is given because the set itself holds a NUL, where a view made from the bare
// literal would end.
bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The four-iterator form of std::equal makes names of different length unequal. The casts matter
// because tolower is undefined for negative char values.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// What is wrong with the request, or empty when it can be sent.
std::string Refusal(const WebRequestSpec& spec) {
  if (spec.url.empty()) return "the URL is empty";
  // The URL reaches curl as a C string, which a NUL would cut short.
  if (spec.url.find('\0') != std::string::npos) return "the URL holds a NUL byte";
  // A line break in a name or value would start another header line, and a colon in a name would
  // move the point where the name ends.
  for (const auto& [name, value] : spec.headers) {
    if (name.empty() || name.find(':') != std::string::npos || HasLineBreakOrNul(name) ||
        HasLineBreakOrNul(value)) {
      return "bad request header \"" + name + "\"";
    }
  }
  for (const auto& part : spec.form.parts()) {
    if (HasLineBreakOrNul(part.name) || HasLineBreakOrNul(part.fileName) ||
        HasLineBreakOrNul(part.contentType)) {
      return "bad form part \"" + part.name + "\"";
    }
  }
  // Only multipart passes field names to curl as C strings. Field values are not checked: they go
  // over with an explicit length and may hold any byte.
  for (const auto& field : spec.form.fields()) {
    if (spec.form.IsMultipart() && HasLineBreakOrNul(field.first)) {
      return "bad form field \"" + field.first + "\"";
    }
  }
  return {};
}

}  // namespace

// State of one transfer. Curl keeps raw pointers to this object and to buffers inside it, so it
// can't be copied and lives behind a unique_ptr, which keeps its address fixed when the map
// rehashes.
struct WebWorker::Transfer {
  // The cap is read through this->spec because the parameter has been moved from by then. This
  // relies on spec being declared before maxBody, as members are initialised in declaration order.
  Transfer(std::uint64_t id, WebRequestSpec spec, std::size_t maxBody)
      : id(id), spec(std::move(spec)), maxBody(this->spec.maxBodyBytes.value_or(maxBody)) {}
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_mime_free(mime);  // only after the handle that used it
    curl_slist_free_all(headers);
    if (fileFd >= 0) ::close(fileFd);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Curl's write callback. Any return other than the byte count offered ends the transfer with
  // CURLE_WRITE_ERROR; tooLarge or fileError tells End the reason.
  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto& self = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (self.spec.bodyFile && !self.fileDecided && !self.OpenBodyFile()) return 0;
    if (!self.lengthChecked) {
      // An announced length is known before the first byte: one that does not fit is refused at
      // once, one that does is held without the copies growing the buffer would make.
      self.lengthChecked = true;
      curl_off_t length = -1;
      curl_easy_getinfo(self.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      // With 600 bytes kept and 500 more announced, a cap of 1000 refuses the answer, since
      // Received() already counts the kept bytes.
      if (length > 0 && self.Received() + static_cast<std::uint64_t>(length) > self.maxBody) {
        self.tooLarge = true;
        return 0;
      }
      if (length > 0 && self.fileFd < 0) self.body.reserve(static_cast<std::size_t>(length));
    }
    // Still needed after the check above, for answers that announce no length.
    if (self.Received() + n > self.maxBody) {
      self.tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    if (self.fileFd < 0) {
      self.body.insert(self.body.end(), data, data + n);
      return n;
    }
    // write may take only part of the chunk, so the loop goes on from where it stopped; an
    // interrupted call is simply repeated.
    for (size_t done = 0; done < n;) {
      const ssize_t wrote = ::write(self.fileFd, data + done, n - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        self.fileError = "the body file " + self.spec.bodyFile->path +
                         " could not be written: " + std::strerror(errno);
        return 0;
      }
      done += static_cast<size_t>(wrote);
    }
    self.written += n;
    return n;
  }

  // Curl's header callback, called once per line. The line is not NUL-terminated and still has its
  // line ending, hence the view and the trimming. Returning the full size lets the transfer go on.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& self = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {  // a new answer (after a redirect or a 100)
      self.etag.clear();
      self.lastModified.clear();
      self.contentRange.clear();
      return line.size();
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return line.size();
    std::string_view value = line.substr(colon + 1);
    // For the line ETag: "abc" with its CR LF, first is 1 and last is 5 within the part after the
    // colon, which leaves the five characters "abc" with their quotes.
    const std::size_t first = value.find_first_not_of(" \t");
    const std::size_t last = value.find_last_not_of(" \t\r\n");
    value = first == std::string_view::npos ? std::string_view() : value.substr(first, last - first + 1);
    const std::string_view name = line.substr(0, colon);
    if (SameNameIgnoringCase(name, "ETag")) self.etag = value;
    if (SameNameIgnoringCase(name, "Last-Modified")) self.lastModified = value;
    if (SameNameIgnoringCase(name, "Content-Range")) self.contentRange = value;
    return line.size();
  }

  // Counts from the start of the whole body: 600 bytes kept plus 100 written gives 700. It depends
  // on fileFd, so its result changes once the file is closed.
  std::uint64_t Received() const { return fileFd >= 0 ? resumedFrom + written : body.size(); }

  // What If-Range may name: a strong ETag, else the date.
  std::string Validator() const {
    // Weak tags start with W/ and can't be used for a range, so they fall back to the date, which
    // is empty if the server sent none.
    return !etag.empty() && !etag.starts_with("W/") ? etag : lastModified;
  }

  // At the first byte of the answer (or its end, when it has none): the body goes to the file
  // when it is the rest asked for (206 from the kept length) or the whole (200). False when the
  // file can't be opened.
  bool OpenBodyFile() {
    // Set before anything can fail, so the choice between file and memory is made once per
    // transfer.
    fileDecided = true;
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    const WebRequestSpec::BodyFile& file = *spec.bodyFile;
    // The closing dash makes the match exact: for 600 the prefix is "bytes 600-", which fits
    // "bytes 600-999/1000" but not "bytes 6000-6999/7000".
    const std::string rest = "bytes " + std::to_string(file.resumeFrom) + "-";
    if (code == 206 && file.resumeFrom > 0 && contentRange.starts_with(rest)) {
      // No O_CREAT here: the rest of a body is of no use without the file that holds its
      // beginning.
      fileFd = ::open(file.path.c_str(), O_WRONLY | O_CLOEXEC);
      // Bytes past the kept length are cut off before writing goes on. A file of 650 bytes resumed
      // from 600 shrinks to 600, and the next byte lands at offset 600.
      if (fileFd >= 0 && (::ftruncate(fileFd, static_cast<off_t>(file.resumeFrom)) != 0 ||
                          ::lseek(fileFd, 0, SEEK_END) < 0)) {
        ::close(fileFd);
        fileFd = -1;
      }
      resumedFrom = file.resumeFrom;
    } else if (code == 200) {
      // The server sent the whole body, so the old content goes and resumedFrom stays 0.
      fileFd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } else {
      // An error page such as a 404, or a 206 for some other range, comes here, so it can't
      // overwrite the part already saved.
      return true;  // kept in memory, the file as it was
    }
    if (fileFd < 0) {
      fileError = "the body file " + file.path + " could not be opened: " + std::strerror(errno);
      return false;
    }
    return true;
  }

  // Ends the transfer once it has taken longer than its size allows.
  static int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto& self = *static_cast<Transfer*>(user);
    // Curl passes 0 while the size is unknown, and the cap stands in for it. With 30 s of grace,
    // 1,000,000 bytes and 10,000 bytes a second, the transfer may take 30 + 100 = 130 s.
    const double size = total > 0 ? static_cast<double>(total) : static_cast<double>(self.maxBody);
    const double allowed = self.graceSeconds + size / self.minAverageBytesPerSecond;
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - self.started;
    if (taken.count() <= allowed) return 0;
    self.allowedSeconds = allowed;
    return 1;  // ends the transfer as aborted by this callback
  }

  const std::uint64_t id;
  const WebRequestSpec spec;  // owns the bytes curl reads for a POST
  const std::size_t maxBody;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_mime* mime = nullptr;
  // Curl does not copy a POSTFIELDS body, so the encoded form must live as long as the handle.
  std::string formBody;
  std::vector<std::uint8_t> body;
  bool tooLarge = false;
  // The body file.
  bool fileDecided = false;
  // Also the switch between the two targets: -1 means the body goes to memory.
  int fileFd = -1;
  std::uint64_t resumedFrom = 0;
  std::uint64_t written = 0;
  std::string fileError;
  std::string etag;
  std::string lastModified;
  std::string contentRange;
  bool lengthChecked = false;
  // Starts when Begin creates the object, so name lookup and connecting count towards the size
  // limit.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  double graceSeconds = 0;
  double minAverageBytesPerSecond = 0;
  double allowedSeconds = 0;  // set when the size limit ended the transfer
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // The last values sent as progress. They start as "nothing received, size unknown", so a
  // transfer that has heard nothing yet sends no event.
  std::uint64_t reportedReceived = 0;
  std::int64_t reportedTotal = -1;
};

WebWorker::WebWorker(WebTimeouts defaults, std::size_t maxBodyBytes)
    : defaults_(defaults), maxBodyBytes_(maxBodyBytes) {
  // Curl's global setup is per process, so it runs once however many workers are created.
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // Thrown before the thread starts, so no thread is left to join.
  if (multi_ == nullptr) throw std::runtime_error("web requests: curl_multi_init failed");
  thread_ = std::thread(&WebWorker::Run, this);
}

WebWorker::~WebWorker() {
  {
    std::lock_guard lock(inboxMutex_);
    inbox_.stop = true;
  }
  // Ends a wait in curl_multi_poll at once. The multi handle is freed only after the join, because
  // the thread uses it until it returns.
  curl_multi_wakeup(multi_);
  thread_.join();
  curl_multi_cleanup(multi_);
}

void WebWorker::Submit(std::uint64_t id, WebRequestSpec spec) {
  {
    std::lock_guard lock(inboxMutex_);
    inbox_.submitted.emplace_back(id, std::move(spec));
  }
  // A wakeup sent while the thread is not waiting makes its next poll return at once, so a spec
  // added just after the inbox was taken does not sit out the full wait.
  curl_multi_wakeup(multi_);
}

void WebWorker::Cancel(std::uint64_t id) {
  {
    std::lock_guard lock(inboxMutex_);
    inbox_.cancelled.push_back(id);
  }
  curl_multi_wakeup(multi_);
}

std::vector<WebWorker::Event> WebWorker::TakeEvents() {
  std::lock_guard lock(eventsMutex_);
  return std::exchange(events_, {});
}

void WebWorker::Run() {
  std::vector<Event> out;
  for (;;) {
    Inbox in;
    {
      std::lock_guard lock(inboxMutex_);
      // Stop is looked at before the inbox is taken, so specs still waiting are dropped without an
      // event, as are running transfers; ~WebRequests fails the requests left over.
      if (inbox_.stop) break;
      in = std::exchange(inbox_, {});
    }
    // Submissions first: a cancel taken in the same pass may be for one of them.
    for (auto& [id, spec] : in.submitted) Begin(id, std::move(spec), out);
    // This code marks a cancel; the size limit's callback, the only one that aborts, is told
    // apart by the limit it records.
    for (const std::uint64_t id : in.cancelled) {
      // The id may be unknown by now, because the transfer has ended, was refused by Begin or was
      // cancelled twice. End itself does not check.
      if (transfers_.contains(id)) End(id, CURLE_ABORTED_BY_CALLBACK, out);
    }

    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    // End removes the handle, which invalidates the message, so the id and the result are passed
    // by value.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto found = ids_.find(message->easy_handle);
      if (found != ids_.end()) End(found->second, message->data.result, out);
    }
    // Runs after the finished transfers have left transfers_, so no progress event can follow the
    // Done of the same id.
    ReportProgress(out);

    if (!out.empty()) {
      std::lock_guard lock(eventsMutex_);
      std::move(out.begin(), out.end(), std::back_inserter(events_));
      out.clear();
    }
    curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
  }
  // The easy handles must be out of the multi handle before clear() destroys the transfers and
  // cleans them up.
  for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(multi_, transfer->easy);
  transfers_.clear();
  ids_.clear();
}

// Sets up one transfer and starts it. Each early return goes through fail, which queues the Done
// event; the transfer is in neither map at that point, so its unique_ptr frees whatever was built.
void WebWorker::Begin(std::uint64_t id, WebRequestSpec spec, std::vector<Event>& out) {
  const auto fail = [&](std::string error) {
    Event event;
    event.id = id;
    event.kind = Event::Kind::Done;
    event.networkError = true;
    event.error = std::move(error);
    out.push_back(std::move(event));
  };
  if (std::string why = Refusal(spec); !why.empty()) return fail(std::move(why));

  auto transfer = std::make_unique<Transfer>(id, std::move(spec), maxBodyBytes_);
  Transfer& t = *transfer;
  t.easy = curl_easy_init();
  if (t.easy == nullptr) return fail("cannot create a transfer");
  CURL* easy = t.easy;
  const WebTimeouts timeouts = t.spec.timeouts.value_or(defaults_);

  curl_easy_setopt(easy, CURLOPT_URL, t.spec.url.c_str());
  // Keeps curl from using signals for timeouts, which is unsuitable in a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server may redirect to another server, never to a local file.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(timeouts.connectSeconds));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(timeouts.totalSeconds));
  // Curl takes whole numbers here and 0 would turn the check off, hence the minimum of 1. A stall
  // time of 2.5 s rounds to 3, and 0.2 s becomes 1.
  if (timeouts.stallSeconds > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                     std::max(1L, static_cast<long>(timeouts.minBytesPerSecond)));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(timeouts.stallSeconds + 0.5)));
  }
  if (timeouts.minAverageBytesPerSecond > 0) {
    t.graceSeconds = timeouts.stallSeconds;
    t.minAverageBytesPerSecond = timeouts.minAverageBytesPerSecond;
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    // Curl calls the progress function only when NOPROGRESS is 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  }

  bool callerContentType = false;
  for (const auto& [name, value] : t.spec.headers) {
    callerContentType = callerContentType || SameNameIgnoringCase(name, "Content-Type");
    // "Name;" is curl's way to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t.headers = curl_slist_append(t.headers, line.c_str());
  }
  // Without a validator there is no way to tell whether the kept bytes belong to the same content,
  // so the whole body is requested and a 200 rewrites the file.
  if (t.spec.bodyFile && t.spec.bodyFile->resumeFrom > 0 && !t.spec.bodyFile->validator.empty()) {
    const std::string range = "Range: bytes=" + std::to_string(t.spec.bodyFile->resumeFrom) + "-";
    const std::string ifRange = "If-Range: " + t.spec.bodyFile->validator;
    // Refusal does not look at the validator, so it is checked here, before it becomes a header
    // line.
    if (HasLineBreakOrNul(ifRange)) return fail("bad validator for If-Range");
    t.headers = curl_slist_append(t.headers, range.c_str());
    t.headers = curl_slist_append(t.headers, ifRange.c_str());
  }
  static const char kEmpty[] = "";
  switch (t.spec.kind) {
    case WebRequestSpec::Kind::Get:
      break;
    case WebRequestSpec::Kind::PostForm:
      if (t.spec.form.IsMultipart()) {
        t.mime = curl_mime_init(easy);
        // The mime calls copy names and data, so only t.mime has to outlive this block.
        for (const auto& [name, value] : t.spec.form.fields()) {
          curl_mimepart* part = curl_mime_addpart(t.mime);
          curl_mime_name(part, name.c_str());
          curl_mime_data(part, value.data(), value.size());
        }
        for (const auto& binary : t.spec.form.parts()) {
          curl_mimepart* part = curl_mime_addpart(t.mime);
          curl_mime_name(part, binary.name.c_str());
          curl_mime_data(part, reinterpret_cast<const char*>(binary.bytes.data()),
                         binary.bytes.size());
          curl_mime_filename(part, binary.fileName.c_str());
          curl_mime_type(part, binary.contentType.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
      } else {
        t.formBody = t.spec.form.UrlEncoded();
        // The explicit size keeps curl from measuring the body as a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.formBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.formBody.c_str());
        if (!callerContentType) {
          t.headers =
              curl_slist_append(t.headers, "Content-Type: application/x-www-form-urlencoded");
        }
      }
      // A name with nothing after the colon removes curl's own header. Without Expect, curl does
      // not hold back a larger body to wait for a 100 answer.
      t.headers = curl_slist_append(t.headers, "Expect:");
      break;
    case WebRequestSpec::Kind::PostRaw:
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(t.spec.body.size()));
      // data() of an empty vector may be null, and curl takes null POSTFIELDS as a request to read
      // the body through a callback.
      curl_easy_setopt(
          easy, CURLOPT_POSTFIELDS,
          t.spec.body.empty() ? kEmpty : reinterpret_cast<const char*>(t.spec.body.data()));
      // The body goes out with the caller's headers only.
      if (!callerContentType) t.headers = curl_slist_append(t.headers, "Content-Type:");
      t.headers = curl_slist_append(t.headers, "Expect:");
      break;
  }
  // Set once the list is complete. Curl keeps the pointer rather than a copy, so the list is freed
  // after the handle.
  if (t.headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return fail("cannot start the transfer");
  // Curl reports a finished transfer by its handle, and this map leads back to the id. Both maps
  // gain and lose their entries together.
  ids_.emplace(easy, id);
  transfers_.emplace(id, std::move(transfer));
}

// Turns a finished or cancelled transfer into its Done event and destroys it. The id must be in
// transfers_.
void WebWorker::End(std::uint64_t id, CURLcode result, std::vector<Event>& out) {
  const auto found = transfers_.find(id);
  Transfer& t = *found->second;
  Event event;
  event.id = id;
  event.kind = Event::Kind::Done;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &event.responseCode);
  curl_off_t total = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
  // For a resumed answer the announced length covers only the rest: 400 announced after 600 kept
  // gives 1000. An unknown size stays -1.
  event.total = total >= 0 ? total + static_cast<curl_off_t>(t.resumedFrom) : total;
  // An empty answer writes no byte: the file still becomes what it says.
  if (t.spec.bodyFile && !t.fileDecided && result == CURLE_OK && !t.OpenBodyFile())
    result = CURLE_WRITE_ERROR;
  event.networkError = result != CURLE_OK;
  // Tested first because the size limit and a cancel arrive with the same result code; only the
  // limit sets allowedSeconds.
  if (t.allowedSeconds > 0) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", t.allowedSeconds);
    event.error =
        std::string("the transfer took longer than the ") + seconds + " s its size allows";
  } else if (result == CURLE_ABORTED_BY_CALLBACK) {
    event.error = "aborted";
  } else if (!t.fileError.empty()) {
    event.error = t.fileError;
  } else if (t.tooLarge) {
    event.error = "the answer is larger than " + std::to_string(t.maxBody) + " bytes";
  } else if (event.networkError) {
    // The buffer holds curl's detailed message when there is one; otherwise the general text for
    // the code is used.
    event.error = t.errorBuffer[0] != '\0' ? t.errorBuffer : curl_easy_strerror(result);
  } else if (event.responseCode >= 400) {
    // An HTTP error is not a network error: the text is set, but the body of the answer is still
    // delivered.
    event.error = "HTTP error " + std::to_string(event.responseCode);
  }
  // Must come before the body is moved out and the file closed, since Received() reads both.
  event.received = t.Received();
  if (!event.networkError) event.body = std::move(t.body);
  event.validator = t.Validator();
  event.resumedFrom = t.resumedFrom;
  event.bodyInFile = t.fileFd >= 0;
  if (t.fileFd >= 0) {
    ::close(t.fileFd);
    // Keeps the destructor from closing a descriptor number that may already belong to another
    // file.
    t.fileFd = -1;
  }
  out.push_back(std::move(event));

  curl_multi_remove_handle(multi_, t.easy);
  ids_.erase(t.easy);
  // Destroys the Transfer, so t is dangling from here on; the lines above still need its handle.
  transfers_.erase(found);
}

void WebWorker::ReportProgress(std::vector<Event>& out) {
  for (auto& [id, transfer] : transfers_) {
    Transfer& t = *transfer;
    curl_off_t total = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    if (total >= 0) total += static_cast<curl_off_t>(t.resumedFrom);  // of the whole file
    const std::uint64_t received = t.Received();
    // An idle transfer adds no event, however often the loop wakes up.
    if (received == t.reportedReceived && total == t.reportedTotal) continue;
    t.reportedReceived = received;
    t.reportedTotal = total;
    Event event;
    event.id = id;
    event.received = received;
    event.total = total;
    // Sent along with progress so that the validator of a partly written file is known before the
    // transfer ends.
    event.validator = t.Validator();
    out.push_back(std::move(event));
  }
}

}  // namespace engine
