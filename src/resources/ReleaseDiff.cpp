/*
 * Works out what moving from one content tree to another costs a client, pack by pack and in
 * bytes. Compare reads both version lists, skips packs whose tags match, and opens the old and new
 * archive of a changed pack through ReadEntries to compare their entries by name. SizeOf supplies
 * the file sizes for the totals. The first failure ends the comparison with its reason in the
 * result's error.
 */
#include "resources/ReleaseDiff.h"

#include <zip.h>

#include <map>
#include <system_error>

#include "data/FileBytes.h"
#include "data/OrnLanguage.h"
#include "engine/resources/PackFile.h"
#include "host/VelGlobal.h"
#include "resources/PatchList.h"
#include "resources/VersionListSigner.h"

namespace resources {
namespace {

namespace fs = std::filesystem;

struct Entry {
  std::uint64_t size = 0;
  std::uint32_t crc = 0;
};
using Entries = std::map<std::string, Entry>;

// The entries of the pack file, or nothing with the reason in `error`.
std::optional<Entries> ReadEntries(const fs::path& file, std::string_view key, std::string& error) {
  std::vector<std::uint8_t> plain;
  if (!engine::PackFile::Read(file.string(), key, plain, error)) {
    error = file.string() + ": " + error;
    return std::nullopt;
  }
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The zero free flag leaves the buffer with `plain`, which therefore has to outlive the archive.
  zip_source_t* source = zip_source_buffer_create(plain.data(), plain.size(), 0, &zerr);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zerr) : nullptr;
  if (archive == nullptr) {
    // libzip takes over the source only when the open succeeds, so after a failed open it is still
    // ours to free.
    if (source) zip_source_free(source);
    error = file.string() + ": not a pack archive (" + zip_error_strerror(&zerr) + ")";
    zip_error_fini(&zerr);
    return std::nullopt;
  }
  zip_error_fini(&zerr);
  Entries entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) == 0 && st.name)
      entries[st.name] = {st.size, st.crc};
  }
  zip_close(archive);
  return entries;
}

std::uint64_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  // A missing file counts as 0 bytes, so optional files such as signatures can be added to a total
  // without a check.
  return ec ? 0 : size;
}

std::optional<data::OrnLanguage> ReadList(const fs::path& file, std::string& error) {
  try {
    const std::vector<std::uint8_t> bytes = data::FileBytes::Read(file);
    return data::OrnLanguage(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace

ReleaseDiff::Result ReleaseDiff::Compare(const fs::path& oldTree, const fs::path& newTree,
                                         std::string_view key) {
  Result result;
  const std::string& listName = host::VelGlobal::VersionFileName;
  const auto before = ReadList(oldTree / listName, result.error);
  // The new list is read only after the old one, so the error kept is that of the first list that
  // failed.
  const auto after = before ? ReadList(newTree / listName, result.error) : std::nullopt;
  if (!after) return result;
  const PatchList patches(
      [&] {
        std::error_code ec;
        if (!fs::is_regular_file(newTree / PatchList::kFileName, ec)) return std::string();
        const std::vector<std::uint8_t> bytes = data::FileBytes::Read(newTree / PatchList::kFileName);
        return std::string(bytes.begin(), bytes.end());
      }());

  bool asksForPatches = false;
  for (const auto& [name, tag] : after->Entries()) {
    const std::string* old = before->Find(name);
    if (old != nullptr && *old == tag) {
      ++result.unchanged;
      continue;
    }
    Pack pack;
    pack.name = name;
    pack.change = old == nullptr ? Change::Added : Change::Changed;
    pack.whole = SizeOf(newTree / name);
    const auto entries = ReadEntries(newTree / name, key, result.error);
    // Packs and totals gathered so far stay in the result, so a caller has to look at ok() before
    // using them.
    if (!entries) return result;
    if (old != nullptr) {
      // One changed pack with a digest as its old tag is enough to count the patch list, even if
      // no patch for it is published: the client must fetch the list to find out.
      asksForPatches = asksForPatches || PatchList::IsDigest(*old);
      if (const PatchList::Patch* patch = patches.Find(name, *old, tag)) pack.patch = patch->size;
      const auto oldEntries = ReadEntries(oldTree / name, key, result.error);
      if (!oldEntries) return result;
      for (const auto& [entry, was] : *oldEntries) {
        const auto now = entries->find(entry);
        if (now == entries->end()) {
          pack.removed.push_back(entry);
        } else if (now->second.size != was.size || now->second.crc != was.crc) {
          pack.changed.push_back(entry);
        }
      }
      for (const auto& [entry, now] : *entries) {
        if (!oldEntries->contains(entry)) pack.added.push_back(entry);
      }
    } else {
      for (const auto& [entry, now] : *entries) pack.added.push_back(entry);
    }
    // A changed pack of 1000 bytes with a 100-byte patch adds 100 here and 1000 to withoutPatches;
    // without a patch both grow by 1000.
    result.packBytes += pack.patch.value_or(pack.whole);
    result.withoutPatches += pack.whole;
    result.packs.push_back(std::move(pack));
  }
  for (const auto& [name, tag] : before->Entries()) {
    if (after->Find(name) == nullptr) result.packs.push_back({name, Change::Removed});
  }

  const std::string signature(VersionListSigner::kSuffix);
  std::uint64_t versionList = SizeOf(newTree / listName) + SizeOf(newTree / (listName + signature));
  result.lists = versionList;
  if (asksForPatches) {
    const std::string patchList(PatchList::kFileName);
    result.lists += SizeOf(newTree / patchList) + SizeOf(newTree / (patchList + signature));
  }
  result.withoutPatches += versionList;
  return result;
}

}  // namespace resources
