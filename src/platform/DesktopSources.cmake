# The desktop backends, by name, relative to src/platform: none of them is built into the core, and
# the browser build puts its own (Web*.cpp) in their place.
set(TR_DESKTOP_BACKEND_SOURCES
  audio/MixerAudio.cpp
  crypto/Aes128Cbc.cpp
  crypto/SecureRandom.cpp
  files/DamagedStore.cpp
  files/SqliteStore.cpp
  input/SdlInput.cpp
  net/CurlHttp.cpp
  prefs/PrefsWriter.cpp
  prefs/SqlitePrefs.cpp
  render/SdlGlyphSource.cpp
  render/SdlImageEncoder.cpp
  render/SdlPictureDecoder.cpp
  render/SdlRenderer.cpp
  services/ConnectivityProbe.cpp
  services/DesktopServices.cpp
  services/DesktopUrlOpener.cpp
  services/InstalledApps.cpp
  services/LeaderboardDb.cpp
  services/ProcessSpawn.cpp
  services/SdlClipboard.cpp
  services/ShareSheet.cpp
  services/SimAdWorker.cpp
  video/FfmpegVideoPlayer.cpp)
