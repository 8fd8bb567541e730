# The desktop backends, by name, relative to src/platform: none of them is built into the core, and
# the browser build puts its own (Web*.cpp) in their place.
set(TR_DESKTOP_BACKEND_SOURCES
  engine/SharedModule.cpp
  files/DamagedStore.cpp
  files/SqliteStore.cpp
  input/SdlInput.cpp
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
  video/DeferredVideoPlayer.cpp)
# The backends whose libraries are heavy to load: the program reaches them through modules of
# their own, loaded when first needed (each module's entry point in a file of its own), by the
# program's side of each module; tests link the backends themselves.
set(TR_DESKTOP_PROGRAM_SOURCES
  audio/AudioModule.cpp
  crypto/CryptoModuleClient.cpp
  net/HttpModule.cpp
  video/VideoModule.cpp)
set(TR_DESKTOP_AUDIO_SOURCES audio/MixerAudio.cpp)
set(TR_DESKTOP_AUDIO_MODULE_ENTRY audio/MixerAudioModule.cpp)
set(TR_DESKTOP_CRYPTO_SOURCES crypto/Aes128Cbc.cpp crypto/SecureRandom.cpp)
set(TR_DESKTOP_CRYPTO_MODULE_ENTRY crypto/OpensslCryptoModule.cpp)
set(TR_DESKTOP_VIDEO_SOURCES video/FfmpegVideoPlayer.cpp)
set(TR_DESKTOP_VIDEO_MODULE_ENTRY video/FfmpegVideoModule.cpp)
set(TR_DESKTOP_HTTP_SOURCES net/CurlHttp.cpp)
set(TR_DESKTOP_HTTP_MODULE_ENTRY net/CurlHttpModule.cpp)
set(TR_DESKTOP_MODULE_SOURCES ${TR_DESKTOP_PROGRAM_SOURCES}
  ${TR_DESKTOP_AUDIO_SOURCES} ${TR_DESKTOP_AUDIO_MODULE_ENTRY}
  ${TR_DESKTOP_CRYPTO_SOURCES} ${TR_DESKTOP_CRYPTO_MODULE_ENTRY}
  ${TR_DESKTOP_VIDEO_SOURCES} ${TR_DESKTOP_VIDEO_MODULE_ENTRY}
  ${TR_DESKTOP_HTTP_SOURCES} ${TR_DESKTOP_HTTP_MODULE_ENTRY})
