/*
 * Builds, inspects and compares encrypted resource packs from the command line. The constructor
 * binds the options of three subcommands to members, CLI11 fills these while parsing, and `Run`
 * then goes to the subcommand that was given. All three get the pack key first and stop with the
 * bad input code without it. A build ends in `Sign`, which brings the signature files in line with
 * the lists just built. Results go to stdout, while errors, warnings and skipped files go to
 * stderr, so the output can be piped.
 */
#include "PackCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

#include "RunOptions.h"
#include "TerminalLine.h"
#include "data/FileBytes.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/AtlasAsset.h"
#include "engine/resources/AudioClipAsset.h"
#include "engine/resources/MaterialAsset.h"
#include "engine/resources/PackFile.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/TextureAsset.h"
#include "host/VelGlobal.h"
#include "resources/PackBuilder.h"
#include "resources/PatchList.h"
#include "resources/ReleaseDiff.h"
#include "resources/VersionListSigner.h"

namespace velhost {
namespace {

// The pack key from the native runtime library; empty (reason on stderr) when it can't be had.
std::string PackKey() {
  try {
    return host::VelGlobal::AssetBundlesSecret();
  } catch (const std::exception& e) {
    std::cerr << "velhost pack: no pack key: " << e.what() << "\n";
    return {};
  }
}

// Tries the known asset types one after another and describes the first that fits; a type not
// tried here falls through to plain "asset". A new asset type needs its own cast to be listed with
// details.
std::string Describe(const std::shared_ptr<engine::Asset>& asset) {
  if (auto text = std::dynamic_pointer_cast<engine::TextAsset>(asset))
    return "text, " + std::to_string(text->bytes().size()) + " bytes";
  if (auto texture = std::dynamic_pointer_cast<engine::TextureAsset>(asset))
    return "texture " + std::to_string(texture->width()) + "x" + std::to_string(texture->height());
  if (auto clip = std::dynamic_pointer_cast<engine::AudioClipAsset>(asset)) {
    return "audio clip, " + std::to_string(clip->channels()) + " channels, " +
           std::to_string(clip->frequency()) + " Hz, " + std::to_string(clip->samples()) +
           " samples";
  }
  if (std::dynamic_pointer_cast<engine::TemplateAsset>(asset)) return "template";
  if (auto atlas = std::dynamic_pointer_cast<engine::AtlasAsset>(asset))
    return "atlas " + std::to_string(atlas->entries().size()) + " sprites on " +
           std::to_string(atlas->width()) + "x" + std::to_string(atlas->height());
  if (auto material = std::dynamic_pointer_cast<engine::MaterialAsset>(asset))
    return "material, shader \"" + material->shader() + "\"";
  if (auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(asset))
    return "manifest of " + std::to_string(manifest->GetAllAssetBundles().size()) + " packs";
  return "asset";
}

}  // namespace

PackCommand::PackCommand(CLI::App& app) {
  // Set before `--platform` is bound to the member, so the configured name stands when the option
  // is not given.
  platform_ = host::VelGlobal::platformName;
  pack_ = app.add_subcommand("pack", "Build, inspect or compare encrypted resource packs");
  // Exactly one subcommand must follow, which lets `Run` take Inspect for granted once build and
  // diff are ruled out.
  pack_->require_subcommand(1);
  build_ = pack_->add_subcommand("build", "Build a project's packs, manifest and version.txt");
  build_->add_option("source", source_, "Project folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  build_->add_option("output", output_, "Output folder")->required();
  build_->add_option("--platform", platform_, "Platform folder name (names the manifest pack)");
  build_->add_option("--map", map_, "Pack map (default: <source>/packs.json when present)")
      ->check(CLI::ExistingFile);
  build_->add_option("--sign-key", signKey_,
                     "Ed25519 private key (PEM) that signs version.txt into version.txt.sig "
                     "and patches.txt into patches.txt.sig");
  // Both ends of the range are allowed, so 0 is a valid count. The default shown in the help is
  // the member's initial value, 5, read at this point.
  build_
      ->add_option("--keep-versions", keepVersions_,
                   "Earlier versions of each pack kept in the output to patch from")
      ->capture_default_str()
      ->check(CLI::Range(0, 100));
  // By the option's own rule, 50 lets a pack of 1000 bytes have a patch of fewer than 500 bytes.
  build_
      ->add_option("--max-patch-percent", maxPatchPercent_,
                   "A patch is published only when smaller than this share of its pack")
      ->capture_default_str()
      ->check(CLI::Range(1, 100));
  inspect_ = pack_->add_subcommand("inspect", "Decrypt a pack and list its assets");
  // Not checked for existence while parsing, unlike the folders of the other subcommands;
  // `Inspect` reports a file that can't be read, with the reason.
  inspect_->add_option("file", file_, "Pack file")->required();
  diff_ = pack_->add_subcommand(
      "diff", "What a player on one content tree downloads to reach another, pack by pack");
  diff_->add_option("old", oldTree_, "Content tree the players have")
      ->required()
      ->check(CLI::ExistingDirectory);
  diff_->add_option("new", newTree_, "Content tree about to be published")
      ->required()
      ->check(CLI::ExistingDirectory);
}

bool PackCommand::parsed() const {
  return pack_->parsed();
}

int PackCommand::Run() const {
  if (build_->parsed()) return Build();
  return diff_->parsed() ? Diff() : Inspect();
}

int PackCommand::Build() const {
  resources::PackBuilder::Options options;
  options.project = source_;
  options.output = output_;
  options.platform = platform_;
  options.key = PackKey();
  if (options.key.empty()) return kExitBadInput;
  // Left unset when the option is missing, so that the builder can tell "no map given" from a path
  // and fall back to the project's own packs.json.
  if (!map_.empty()) options.packMap = map_;
  options.keepVersions = keepVersions_;
  options.maxPatchPercent = maxPatchPercent_;
  // The key is checked before anything is built.
  std::optional<resources::VersionListSigner> signer;
  if (!signKey_.empty()) {
    std::string error;
    signer = resources::VersionListSigner::Load(signKey_, error);
    if (!signer) {
      std::cerr << "velhost pack build: --sign-key: " << error << "\n";
      return kExitBadInput;
    }
  }
  TerminalLine line;
  if (line.enabled()) {
    // The callback holds `line` by reference, which is fine because `line` lives until the end of
    // this method and the options are used just for the call below.
    options.progress = [&line](const resources::PackBuilder::Progress& p) {
      line.Show("pack build: " + std::to_string(p.packsDone) + " of " +
                std::to_string(p.packsTotal) + " packs, " + TerminalLine::Bytes(p.bytes));
    };
  }
  const resources::PackBuilder::Result result = resources::PackBuilder::Build(options);
  // Takes the progress text off the terminal before other output is written, or the two would
  // share a line.
  line.Clear();
  // Printed before the result is tested, so that a failed build also shows what it left out.
  for (const std::string& skipped : result.skipped) std::cerr << "skipped " << skipped << "\n";
  if (!result.ok()) {
    std::cerr << "velhost pack build: " << result.error << "\n";
    return kExitBadInput;
  }
  for (const std::string& warning : result.warnings) std::cerr << "warning: " << warning << "\n";
  for (const auto& pack : result.packs) {
    std::cout << pack.name << "  " << pack.assets << " assets  " << pack.bytes << " bytes  "
              << pack.md5 << "\n";
  }
  if (result.patches > 0) {
    std::cout << result.patches << " patches  " << result.patchBytes << " bytes\n";
  }
  // Signing comes last because it reads the finished lists back from the output folder. If it
  // fails, the built packs stay there and the exit code tells of the failure.
  return Sign(signer);
}

// Handles the version list, then the patch list, and stops at the first failure, so a bad version
// signature leaves the patch list's signature as it was. Each signature lies beside its list under
// the list's name plus the suffix, as in version.txt and version.txt.sig.
int PackCommand::Sign(const std::optional<resources::VersionListSigner>& signer) const {
  for (const std::string& name :
       {host::VelGlobal::VersionFileName, std::string(resources::PatchList::kFileName)}) {
    const std::filesystem::path list = std::filesystem::path(output_) / name;
    std::filesystem::path signature = list;
    // `+=` appends to the file name itself; `/=` would make the suffix a file inside a folder
    // named after the list.
    signature += resources::VersionListSigner::kSuffix;
    try {
      // An old signature would not match the new list.
      if (!signer || !std::filesystem::exists(list)) {
        // Removing a file that isn't there is no error, so a first unsigned build passes. A real
        // failure throws and is reported below, as a stale signature would otherwise stay.
        std::filesystem::remove(signature);
        continue;
      }
      // Signs the bytes read back from disk, so the signature covers the list exactly as it was
      // written.
      data::FileBytes::Write(signature, signer->Sign(data::FileBytes::Read(list)));
    } catch (const std::exception& e) {
      std::cerr << "velhost pack build: " << signature.string() << " not written: " << e.what()
                << "\n";
      return kExitBadInput;
    }
    std::cout << name << resources::VersionListSigner::kSuffix << "  public key "
              << signer->PublicKeyHex() << "\n";
  }
  return kExitOk;
}

int PackCommand::Inspect() const {
  const std::string key = PackKey();
  if (key.empty()) return kExitBadInput;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!engine::PackFile::Read(file_, key, bytes, error)) {
    std::cerr << "velhost pack inspect: " << file_ << ": " << error << "\n";
    return kExitBadInput;
  }
  // The decrypted bytes are moved into the bundle, so `bytes` must not be used after this call.
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), file_, error,
                                                    host::VelGlobal::PackLimits());
  if (!bundle) {
    std::cerr << "velhost pack inspect: " << file_ << ": " << error << "\n";
    return kExitBadInput;
  }
  // An asset that does not load is listed and the loop goes on; one such asset is enough to make
  // the exit code that of bad input.
  bool allLoad = true;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    const auto asset = bundle->LoadAsset(name);
    allLoad = allLoad && asset != nullptr;
    std::cout << name << "  " << (asset ? Describe(asset) : "does not load") << "\n";
    // Casting a null asset gives null, so one that did not load skips this.
    if (auto manifest = std::dynamic_pointer_cast<engine::AssetBundleManifest>(asset))
      std::cout << manifest->ToJson() << "\n";
  }
  return allLoad ? kExitOk : kExitBadInput;
}

int PackCommand::Diff() const {
  const std::string key = PackKey();
  if (key.empty()) return kExitBadInput;
  using resources::ReleaseDiff;
  const ReleaseDiff::Result diff = ReleaseDiff::Compare(oldTree_, newTree_, key);
  if (!diff.ok()) {
    std::cerr << "velhost pack diff: " << diff.error << "\n";
    return kExitBadInput;
  }
  for (const ReleaseDiff::Pack& pack : diff.packs) {
    std::cout << "pack " << pack.name << ": ";
    switch (pack.change) {
      case ReleaseDiff::Change::Added:
        std::cout << "added, whole " << pack.whole << " bytes\n";
        break;
      case ReleaseDiff::Change::Removed:
        std::cout << "removed\n";
        break;
      case ReleaseDiff::Change::Changed:
        // `patch` is optional: without a value the line says "no patch" and the size of the whole
        // pack stands alone.
        std::cout << "changed, whole " << pack.whole << " bytes, "
                  << (pack.patch ? "patch " + std::to_string(*pack.patch) + " bytes" : "no patch")
                  << "\n";
        break;
    }
    // Pairs each label with a pointer to its list, so one loop prints the three lists without
    // copying them. A list that is empty prints nothing.
    for (const auto& [what, entries] : {std::pair{"added", &pack.added},
                                        std::pair{"removed", &pack.removed},
                                        std::pair{"changed", &pack.changed}}) {
      for (const std::string& entry : *entries) std::cout << "  " << what << " " << entry << "\n";
    }
  }
  // The total is lists plus packs: 300 bytes of lists and 5000 of packs print as 5300.
  std::cout << "unchanged packs: " << diff.unchanged << "\n"
            << "a player on the old tree downloads " << diff.lists + diff.packBytes
            << " bytes (lists " << diff.lists << ", packs " << diff.packBytes
            << "); without patches " << diff.withoutPatches << "\n";
  return kExitOk;
}

}  // namespace velhost
