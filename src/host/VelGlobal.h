#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/PackLimits.h"
#include "engine/web/WebRequestSpec.h"
#include "host/ResourceMode.h"

namespace host {

// Release channel of the build.
enum class ChannelType : std::int32_t { Develop = 0, Testing = 1, Ferrowick = 2 };

// "Develop", "Testing", "Ferrowick"; empty for a value outside the enumeration.
std::string_view ChannelTypeName(ChannelType type);
// By name or by number ("Ferrowick" or "2"); nothing for anything else.
std::optional<ChannelType> ParseChannelType(std::string_view text);

// Process-wide settings and the path builders made from them. Every field starts from its default
// at each launch; settings files and the command line override them through `Set`/`ApplyJson`
// before start-up. Written and read on the main thread only.
class VelGlobal {
 public:
  VelGlobal() = delete;

  // Name under which the native runtime library is loaded.
  static constexpr std::string_view IMPORT_NAME = "Kestrune";

  static inline bool IsDebug = false;
  // The stats overlay over the frames `velhost run` draws (F3 in a window toggles it).
  static inline bool ShowStatsOverlay = false;
  static inline bool MultiLanguage = true;
  static inline std::string DefaultLanguage = "English";
  static inline std::string UCToken;
  static inline std::string UserGroup = "0";
  static inline std::string mLoginIP;
  static inline int mLoginPort = 0;
  static inline bool IsUseSDK = false;
  static inline bool IsResetAccount = false;
  static inline bool IsForUWA = false;
  static inline bool iPhoneX = false;
  static inline int BangsHigh = 0;
  static inline ChannelType mChannelType = ChannelType::Develop;
  static inline std::string ProductName = "Vantorra";
  static inline std::string BundleIdentifier = "dev.velhost.vantorra";
  static inline std::string Version = "1.0";
  static inline int Build = 2;
  static inline int VersionCode = 1;
  static inline std::string m_baseDownloadResourceURL = "http://127.0.0.1:8080/Vantorra/";
  // Ed25519 public key (64 hexadecimal digits) the content server's version list must be signed
  // with; empty: lists are taken unsigned.
  static inline std::string m_versionListPublicKey;
  // Packs whose installed version is a base of a published patch are updated by the patch.
  static inline bool UsePackPatches = true;
  // Development values of the service identifiers; release builds override them.
  static inline std::string APP_ID = "4096";
  static inline std::string APP_KEY = "DevKey20CharsLocal01";
  static inline std::string ApplestoreID = "1000000001";
  static inline std::string FacebookAppID = "100000000000001";
  static inline std::string AppflyerKey = "DevAttributionKey00001";
  static inline bool IsEnabledBugly = false;
  static inline std::string BuglyAppId = "a1b2c3d4e5";
  static inline bool IsEnabledTalkingdata = false;
  static inline std::string TDGAAppId = "0123456789ABCDEF0123456789ABCDEF";
  static inline std::string TDGAAppChannel = "Default";
  static inline std::string TDGACurrencyType = "CNY";
  static inline std::string IronAppKey = "1a2b3c4d";
  static inline std::string AdmobAPPID = "ca-app-pub-0000000000000000~0000000000";
  static inline std::string IronObjectName = "IronManager";
  // The ticket of a channel login answered by the host itself (no native layer).
  static inline std::string ChannelLoginTicket = "100000";
  static inline std::string UpdateFileName = "update.json";
  static inline std::string VersionFileName = "version.txt";
  static inline std::string m_assetBundlesOutputPath = "AssetBundles";
  static inline std::string m_assetBundlesUploadPath = "Upload";
  static inline std::string m_assetBundlesDownloadPath = "abdoc";
  static inline std::string m_userFilesDownloadPath = "userdoc";
  static inline std::string m_luaPath = "Lua";
  static inline std::string m_luaAssetBundle = "ab_lua";
  static inline std::string m_dataConfigPath = "DataConfig/DataCfg_Output/";
  static inline std::string m_dataAssetBundle = "ab_data";
  static inline std::string m_gameConfigPath = "GameCfg/";
  static inline std::string m_gamecfgAssetBundle = "ab_gamecfg";
  // Caps on one resource pack: the uncompressed size of all its entries, and the decoded size of
  // one of its images (width x height x 4), in MiB.
  static inline int MaxPackMegabytes = 512;
  static inline int MaxImageMegabytes = 64;
  // Limits of the downloads of the update phase (the update configuration, the version list,
  // the packs): one that moves fewer than `DownloadMinBytesPerSecond` bytes a second over
  // `DownloadRateWindowSeconds` ends, and so does one that takes longer than that window and its
  // size over `DownloadMinAverageBytesPerSecond`.
  static inline int DownloadMinBytesPerSecond = 1024;
  static inline int DownloadRateWindowSeconds = 30;
  static inline int DownloadMinAverageBytesPerSecond = 4096;
  // The largest answer, in MiB, of a script's HTTP request, the update configuration and the
  // version list (a pack may be as large as `MaxPackMegabytes`).
  static inline int HttpMaxBodyMegabytes = 16;
  // Limits of the script state and of each game-server connection.
  static inline int LuaMemoryLimitMB = 1024;      // script allocations in all
  static inline int TcpMaxQueuedBytes = 4 << 20;  // received, not yet delivered, per connection
  static inline int TcpMaxQueuedMessages = 4096;  // the same in messages
  static inline int TcpDisconnectWaitMs = 5000;   // a disconnect's wait for its queued bytes

  // The platform's folders and platform folder name, set by the application at start-up.
  static inline std::string dataPath;             // application data (read-only)
  static inline std::string persistentDataPath;   // writable, survives updates
  static inline std::string streamingAssetsPath;  // packaged read-only resources
  static inline std::string platformName = "Android";

  // Builders. Every result except those of `CreateRandomUrl` and `AssetBundlesSecret` has each
  // backslash replaced by a forward slash.
  static std::string BaseDownloadResourceURL();
  static std::string AssetBundlesOutputPath();
  static std::string AssetBundlesUploadPath();
  static std::string AssetBundlesLocalPath();
  static std::string AssetBundlesDownloadPath();
  static std::string UserFilesDownloadPath();
  // The mode is accepted for the callers' sake; the folder is the same for every mode.
  static std::string LuaPath(ResourceMode mode);
  static std::string DataConfigPath(ResourceMode mode);
  static std::string GameConfigPath(ResourceMode mode);
  static std::string DataConfigPathParam(std::string_view param);
  static std::string ServerDataConfigPathParam(std::string_view param);
  // `url` + "?t=" + a uniformly drawn integer from 100000 to 999999.
  static std::string CreateRandomUrl(std::string_view url);
  // Key of the resource-pack cipher, asked of the native library at every call and never kept.
  // Throws `NativeLibraryError` when the library cannot be used.
  static std::string AssetBundlesSecret();
  // The pack caps above, in bytes.
  static engine::PackLimits PackLimits();
  // The download limits above, for the web layer.
  static engine::WebTimeouts DownloadTimeouts();
  // `HttpMaxBodyMegabytes` in bytes.
  static std::size_t HttpMaxBodyBytes();

  // Overrides one setting, named exactly as its field, from text: booleans as true/false/1/0,
  // integers in decimal, `mChannelType` by name or number, strings as given. Returns an error
  // text (never holding a secret's value), or empty when the value was applied.
  static std::string Set(std::string_view name, std::string_view value);
  // Applies a JSON object of field name to value (boolean, integer, string, channel name or
  // number). Every entry is checked first: on any error nothing is applied and the errors are
  // returned, one per line; empty on success.
  static std::string ApplyJson(const nlohmann::json& settings);
  // Whether the setting was given by `Set` or `ApplyJson` (the project's settings file or the
  // command line): such a value wins over one a scene configures.
  static bool IsOverridden(std::string_view name);
  // Puts every setting and platform folder back to its launch value and forgets the overrides.
  static void RestoreDefaults();
  // Whether the setting holds a key or token that must never be logged.
  static bool IsSecret(std::string_view name);
};

}  // namespace host
