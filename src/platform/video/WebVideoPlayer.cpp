#include "platform/video/WebVideoPlayer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

// clang-format off
// A video element for FILE of the page's files: its handle, or 0 when the file cannot be read, -1
// when the page plays no MP4 clips, -2 when the file is not one.
EM_JS(int, trVideoOpen, (const char* path), {
    let bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        return 0;
    }
    if (typeof document === "undefined") return -1;
    const element = document.createElement("video");
    if (!element.canPlayType || !element.canPlayType("video/mp4")) return -1;
    if (bytes.length < 12 || String.fromCharCode(bytes[4], bytes[5], bytes[6], bytes[7]) !== "ftyp") return -2;
    if (!Module.trVideos) {
        const videos = { next: 1, all: {}, touched: false, canvas: null, context: null };
        Module.trVideos = videos;
        // Sound may only start after the player has touched the page; inside that gesture every
        // clip that should be heard is unmuted.
        const touched = () => {
            videos.touched = true;
            for (const id in videos.all) videos.all[id].applyVolume();
            for (const kind of ["touchend", "mousedown", "keydown"])
                document.removeEventListener(kind, touched, true);
        };
        for (const kind of ["touchend", "mousedown", "keydown"])
            document.addEventListener(kind, touched, true);
    }
    const videos = Module.trVideos;
    const id = videos.next++;
    const video = { element, url: URL.createObjectURL(new Blob([bytes], { type: "video/mp4" })),
                    failure: "", frames: 0, stamp: null, volume: 0 };
    video.applyVolume = () => {
        const activated = videos.touched || (navigator.userActivation && navigator.userActivation.hasBeenActive);
        element.volume = Math.min(1, Math.max(0, video.volume));
        element.muted = !(video.volume > 0 && activated);
    };
    // Muted and inline: the only way a phone lets a clip start by itself.
    element.muted = true;
    element.defaultMuted = true;
    element.playsInline = true;
    element.setAttribute("playsinline", "");
    element.setAttribute("muted", "");
    element.preload = "auto";
    element.addEventListener("error", () => {
        video.failure = (element.error && element.error.message) || "the browser cannot decode it";
    });
    // Where the browser tells of each new frame, a frame is copied only when there is a new one.
    if (typeof element.requestVideoFrameCallback === "function") {
        const counted = () => {
            video.frames++;
            if (videos.all[id] === video) element.requestVideoFrameCallback(counted);
        };
        element.requestVideoFrameCallback(counted);
    }
    element.src = video.url;
    videos.all[id] = video;
    return id;
});

EM_JS(void, trVideoClose, (int id), {
    const video = Module.trVideos && Module.trVideos.all[id];
    if (!video) return;
    delete Module.trVideos.all[id];
    video.element.pause();
    video.element.removeAttribute("src");
    video.element.load();
    URL.revokeObjectURL(video.url);
});

EM_JS(void, trVideoPlay, (int id, int loop), {
    const video = Module.trVideos.all[id];
    video.element.loop = loop !== 0;
    video.element.currentTime = 0;
    video.stamp = null;
    const started = video.element.play();
    // A stop before the start answers AbortError, which is no failure.
    if (started && started.catch)
        started.catch((e) => { if (e && e.name !== "AbortError") video.failure = String(e.message || e); });
});

EM_JS(void, trVideoStop, (int id), {
    const video = Module.trVideos.all[id];
    video.element.pause();
    try {
        video.element.currentTime = 0;
    } catch (e) {
    }
});

EM_JS(void, trVideoSetVolume, (int id, float volume), {
    const video = Module.trVideos.all[id];
    video.volume = volume;
    video.applyVolume();
});

// The source size once the browser knows it, else 0 x 0.
EM_JS(void, trVideoSize, (int id, int* w, int* h), {
    const element = Module.trVideos.all[id].element;
    HEAP32[w >> 2] = element.readyState >= 1 ? element.videoWidth : 0;
    HEAP32[h >> 2] = element.readyState >= 1 ? element.videoHeight : 0;
});

// -1 failed (the reason copied into TEXT), 0 no frame yet, 1 a frame to show, 2 ended.
EM_JS(int, trVideoState, (int id, char* text, int size), {
    const video = Module.trVideos.all[id];
    if (video.failure) {
        stringToUTF8(video.failure, text, size);
        return -1;
    }
    if (video.element.ended && !video.element.loop) return 2;
    return video.element.readyState >= 2 ? 1 : 0;
});

// Copies the element's frame, scaled to W x H RGBA, to DEST when it is not the one copied last.
EM_JS(int, trVideoFrame, (int id, unsigned char* dest, int w, int h), {
    const videos = Module.trVideos;
    const video = videos.all[id];
    const stamp = video.frames > 0 ? video.frames : video.element.currentTime;
    if (stamp === video.stamp) return 0;
    if (!videos.canvas) {
        videos.canvas = document.createElement("canvas");
        videos.context = videos.canvas.getContext("2d", { willReadFrequently: true });
    }
    if (videos.canvas.width !== w || videos.canvas.height !== h) {
        videos.canvas.width = w;
        videos.canvas.height = h;
    }
    videos.context.drawImage(video.element, 0, 0, w, h);
    HEAPU8.set(videos.context.getImageData(0, 0, w, h).data, dest);
    video.stamp = stamp;
    return 1;
});
// clang-format on

namespace tr {

WebVideoPlayer::~WebVideoPlayer() {
    close();
}

void WebVideoPlayer::close() {
    if (element_ > 0) trVideoClose(element_);
    element_ = 0;
    playing_ = false;
    current_.reset();
}

bool WebVideoPlayer::open(const std::string& file) {
    close();
    int element = trVideoOpen(file.c_str());
    if (element <= 0) {
        const char* why = element == 0    ? "the file cannot be read"
                          : element == -1 ? "this page plays no MP4 clips"
                                          : "it is no MP4 file";
        Log::error("video: " + file + " cannot be played: " + why);
        return false;
    }
    element_ = element;
    file_ = file;
    trVideoSetVolume(element_, volume_);
    return true;
}

void WebVideoPlayer::play(bool loop) {
    if (element_ <= 0) return;
    stop();
    trVideoPlay(element_, loop ? 1 : 0);
    playing_ = true;
}

void WebVideoPlayer::stop() {
    if (element_ > 0) trVideoStop(element_);
    playing_ = false;
    current_.reset();
}

Size WebVideoPlayer::size() const {
    if (element_ <= 0) return {};
    Size source;
    trVideoSize(element_, &source.w, &source.h);
    return source.w > 0 && source.h > 0 ? fittedVideoFrame(source) : Size{};
}

void WebVideoPlayer::setVolume(float volume) {
    volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (volume == volume_) return;
    volume_ = volume;
    if (element_ > 0) trVideoSetVolume(element_, volume_);
}

void WebVideoPlayer::fail(const std::string& why) {
    Log::error("video: " + file_ + " cannot be played: " + why);
    trVideoStop(element_);
    playing_ = false;
}

std::shared_ptr<const Picture> WebVideoPlayer::currentFrame(double) {
    if (!playing_ || element_ <= 0) return current_;
    char failure[256] = {};
    int state = trVideoState(element_, failure, sizeof failure);
    if (state < 0) {
        fail(failure);
        return current_;
    }
    Size source;
    trVideoSize(element_, &source.w, &source.h);
    if (source.w > kMaxVideoSourceSide || source.h > kMaxVideoSourceSide) {
        fail("the video is " + std::to_string(source.w) + "x" + std::to_string(source.h) + ", larger than " +
             std::to_string(kMaxVideoSourceSide) + " a side");
        return current_;
    }
    if (state >= 1 && source.w > 0 && source.h > 0) {
        Size out = fittedVideoFrame(source);
        if (!spare_ || spare_->w != out.w || spare_->h != out.h) {
            spare_ = std::make_shared<Picture>();
            spare_->w = out.w;
            spare_->h = out.h;
            spare_->rgba.resize(std::size_t(out.w) * std::size_t(out.h) * 4);
        }
        if (trVideoFrame(element_, spare_->rgba.data(), out.w, out.h)) {
            spare_->serial = ++serial_;
            std::shared_ptr<const Picture> previous = std::exchange(current_, std::move(spare_));
            // The frame before comes back as the next one's buffer once nothing else holds it.
            if (previous.use_count() == 1) spare_ = std::const_pointer_cast<Picture>(std::move(previous));
        }
    }
    if (state == 2) playing_ = false;
    return current_;
}

}  // namespace tr
