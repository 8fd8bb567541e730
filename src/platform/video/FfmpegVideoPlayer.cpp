/*
 * Decodes a clip on a worker thread and hands its frames out by a clock that the caller advances.
 * open() only probes the file and keeps its name and size; play() starts run(), which opens the
 * file again with a decoder of its own and fills the bounded queue frames_. currentFrame() takes
 * the frames that are due and wakes the worker to refill. The mutex guards the queue, quit_ and
 * ended_, and changed_ signals room in the queue or a request to quit. clock_ and current_ are not
 * touched by the worker.
 */
#include "platform/video/FfmpegVideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"

namespace tr {

namespace {

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

struct FormatClose {
    // FFmpeg's free functions take the pointer's address to null it; here that nulls only the
    // deleter's own copy.
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

}  // namespace

// One open file with its decoder: made and used on one thread at a time.
struct FfmpegVideoPlayer::Decoder {
    // Members are destroyed in reverse order, so the codec goes before the file it was set up
    // from.
    std::unique_ptr<AVFormatContext, FormatClose> format;
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<AVFrame, FrameFree> frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, PacketFree> packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ScaleFree> scale;
    int stream = -1;
    double timeBase = 0;
    double frameSeconds = 1.0 / 30;
    Size out;

    // False, with `error` set, when FILE holds no picture stream this build can decode.
    bool open(const std::string& file, std::string& error) {
        AVFormatContext* raw = nullptr;
        // Only the MP4 family is read: the file may come from a server, and no other demuxer
        // needs to see its bytes.
        const AVInputFormat* mp4 = av_find_input_format("mp4");
        if (!mp4) return error = "this build reads no MP4 files", false;
        int rc = avformat_open_input(&raw, file.c_str(), mp4, nullptr);
        if (rc < 0) return error = avError(rc), false;
        // Owned only from here on: when avformat_open_input fails, it frees the context itself.
        format.reset(raw);
        if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) return error = avError(rc), false;
        const AVCodec* decoder = nullptr;
        stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream < 0 || !decoder) return error = "no video stream", false;
        AVStream* s = format->streams[stream];
        codec.reset(avcodec_alloc_context3(decoder));
        if (!codec || !frame || !packet) return error = "out of memory", false;
        if ((rc = avcodec_parameters_to_context(codec.get(), s->codecpar)) < 0)
            return error = avError(rc), false;
        codec->thread_count = 1;
        if ((rc = avcodec_open2(codec.get(), decoder, nullptr)) < 0) return error = avError(rc), false;
        if (codec->width <= 0 || codec->height <= 0) return error = "the video has no size", false;
        if (codec->width > kMaxVideoSourceSide || codec->height > kMaxVideoSourceSide)
            return error = "the video is " + std::to_string(codec->width) + "x" +
                           std::to_string(codec->height) + ", larger than " +
                           std::to_string(kMaxVideoSourceSide) + " a side",
                   false;
        timeBase = av_q2d(s->time_base);
        AVRational rate = av_guess_frame_rate(format.get(), s, nullptr);
        // The frame length is the inverse of the rate: 25/1 gives 0.04 s. Without a known rate the
        // default of 1/30 s stays.
        if (rate.num > 0 && rate.den > 0) frameSeconds = av_q2d(av_inv_q(rate));
        out = fittedVideoFrame({codec->width, codec->height});
        return true;
    }

    bool rewind() {
        // Once drained, the decoder answers only end of file until it is flushed, so a second loop
        // would get no frames without this.
        avcodec_flush_buffers(codec.get());
        return av_seek_frame(format.get(), stream, 0, AVSEEK_FLAG_BACKWARD) >= 0;
    }

    // The next frame as RGBA with its time in the file; nullptr at the end or on a failure.
    std::shared_ptr<Picture> next(double& time) {
        for (;;) {
            // Finished frames are asked for first; EAGAIN means the decoder needs another packet.
            // One packet need not yield one frame, hence the loop.
            int rc = avcodec_receive_frame(codec.get(), frame.get());
            if (rc == 0) return convert(time);
            if (rc == AVERROR_EOF) return nullptr;
            if (rc != AVERROR(EAGAIN)) return nullptr;
            rc = av_read_frame(format.get(), packet.get());
            if (rc < 0) {
                // A read error is handled like the end of the file: the held frames still come
                // out, then AVERROR_EOF ends the loop.
                avcodec_send_packet(codec.get(), nullptr);  // drain what the decoder still holds
                continue;
            }
            if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
            av_packet_unref(packet.get());
        }
    }

    std::shared_ptr<Picture> convert(double& time) {
        int64_t pts = frame->best_effort_timestamp;
        // Timestamps count in units of timeBase: 512 at 1/12800 is 0.04 s. The -1 tells run() to
        // work out a time itself.
        time = pts == AV_NOPTS_VALUE ? -1 : double(pts) * timeBase;
        // The call reuses the context or frees it and makes another when the frame's size or
        // format has changed, so ownership is released to it and taken back.
        scale.reset(sws_getCachedContext(scale.release(), frame->width, frame->height,
                                         AVPixelFormat(frame->format), out.w, out.h, AV_PIX_FMT_RGBA,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scale) return nullptr;
        auto picture = std::make_shared<Picture>();
        picture->w = out.w;
        picture->h = out.h;
        // Four bytes a pixel with no padding between rows: 640x360 takes 921600 bytes.
        picture->rgba.resize(std::size_t(out.w) * std::size_t(out.h) * 4);
        uint8_t* planes[4] = {picture->rgba.data(), nullptr, nullptr, nullptr};
        int strides[4] = {out.w * 4, 0, 0, 0};
        sws_scale(scale.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
        av_frame_unref(frame.get());
        return picture;
    }
};

FfmpegVideoPlayer::FfmpegVideoPlayer() {
    // The library's own lines would reach standard error; failures are logged here instead.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

FfmpegVideoPlayer::~FfmpegVideoPlayer() {
    stopWorker();
}

bool FfmpegVideoPlayer::open(const std::string& file) {
    stop();
    // The probe is closed again on return; it lets a bad file fail here rather than later on the
    // worker.
    Decoder probe;
    std::string error;
    if (!probe.open(file, error)) {
        Log::error("video: " + file + " cannot be played: " + error);
        return false;
    }
    file_ = file;
    size_ = probe.out;
    return true;
}

void FfmpegVideoPlayer::play(bool loop) {
    if (file_.empty()) return;
    // Joins the previous worker. Assigning to a std::thread that is still joinable would end the
    // program, and the old worker must not see quit_ go back to false.
    stop();
    {
        std::lock_guard lock(mutex_);
        quit_ = false;
        ended_ = false;
    }
    clock_ = 0;
    playing_ = true;
    try {
        worker_ = std::thread(&FfmpegVideoPlayer::run, this, loop);
    } catch (const std::exception& e) {
        Log::error(std::string("video: cannot start the decoder: ") + e.what());
        playing_ = false;
    }
}

void FfmpegVideoPlayer::stop() {
    stopWorker();
    playing_ = false;
    clock_ = 0;
    current_.reset();
}

void FfmpegVideoPlayer::stopWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot miss it between testing its condition and
        // going to sleep.
        quit_ = true;
        frames_.clear();
    }
    changed_.notify_all();
    // Joined with the mutex released, because the worker needs it to wake and see quit_. A frame
    // being decoded is finished first.
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<const Picture> FfmpegVideoPlayer::currentFrame(double seconds) {
    if (!playing_) return current_;
    // A long stall moves the clip on by at most a quarter second per call: after 2 s the clock
    // gains 0.25.
    if (std::isfinite(seconds) && seconds > 0) clock_ += std::min(seconds, 0.25);
    bool taken = false;
    {
        std::lock_guard lock(mutex_);
        // The first frame shows at once; after it, the newest one due by the clock.
        while (!frames_.empty() && (!current_ || frames_.front().time <= clock_)) {
            frames_.front().picture->serial = ++serial_;
            current_ = std::move(frames_.front().picture);
            // Late frames are passed over: with the clock at 0.10 and frames at 0.04, 0.08 and
            // 0.12, the one at 0.08 is shown and 0.12 stays queued.
            frames_.pop_front();
            taken = true;
        }
        // An empty queue alone may just mean a slow decoder; only with ended_ is the clip over.
        // current_ keeps the last frame.
        if (frames_.empty() && ended_) playing_ = false;
    }
    if (taken) changed_.notify_all();
    return current_;
}

void FfmpegVideoPlayer::run(bool loop) {
    Decoder decoder;
    std::string error;
    if (!decoder.open(file_, error)) {
        Log::error("video: " + file_ + " cannot be played: " + error);
        std::lock_guard lock(mutex_);
        // Lets the next currentFrame() end the playing state, as no frame will come.
        ended_ = true;
        return;
    }
    double offset = 0;  // the length of the loops already played
    double last = -1;   // the newest frame's time in this loop
    double start = -1;  // the first frame's time in the file
    for (;;) {
        double time = 0;
        std::shared_ptr<Picture> picture = decoder.next(time);
        if (!picture) {
            // A pass that gave no frame leaves last at -1 and ends here, so an undecodable clip
            // does not rewind forever.
            if (!loop || last < 0 || !decoder.rewind()) break;
            // The last frame gets its full length before the next loop: frames at 0, 0.04 and 0.08
            // add 0.08 + 0.04 = 0.12.
            offset += last - std::max(start, 0.0) + decoder.frameSeconds;
            last = -1;
            start = -1;
            continue;
        }
        // A missing or negative time becomes 0 for the first frame, otherwise one frame length
        // after the last.
        if (time < 0) time = last < 0 ? 0 : last + decoder.frameSeconds;
        if (start < 0) start = time;
        last = time;
        // Taking off start makes a clip whose first timestamp is 0.5 begin at 0.
        Frame frame{offset + time - start, std::move(picture)};
        std::unique_lock lock(mutex_);
        // A full queue holds the worker here, which bounds the memory used. Decoding itself runs
        // without the mutex, so currentFrame() does not wait for it.
        changed_.wait(lock, [&] { return quit_ || frames_.size() < kQueuedFrames; });
        if (quit_) return;
        frames_.push_back(std::move(frame));
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
}

}  // namespace tr
