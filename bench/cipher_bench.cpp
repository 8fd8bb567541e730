// Encrypting 1 KiB with each cipher family: Rijndael-256 CBC (our own block cipher) and AES-128 CBC
// (the crypto library), with and without drawing a fresh vector; Base64 of the result beside them.

#include <benchmark/benchmark.h>

#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Rijndael.h"
#include "platform/crypto/SecureRandom.h"

namespace {

constexpr std::size_t kPayload = 1024;

tr::Bytes payload() {
    tr::Bytes bytes(kPayload);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return bytes;
}

void BM_Rijndael256CbcEncrypt1KiB(benchmark::State& state) {
    const tr::Bytes plain = payload();
    const tr::Bytes key(32, 0x4B), iv(32, 0x49);
    for (auto _ : state) {
        tr::Rijndael cipher(key, 32);  // the utility builds its key schedule per call
        benchmark::DoNotOptimize(cipher.encryptCbc(plain, iv));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}
BENCHMARK(BM_Rijndael256CbcEncrypt1KiB);

void BM_Aes128CbcEncrypt1KiB(benchmark::State& state) {
    const tr::Bytes plain = payload();
    const tr::Bytes key(16, 0x4B), iv(16, 0x49);
    for (auto _ : state)
        benchmark::DoNotOptimize(tr::Aes128Cbc::encrypt(key, iv, plain));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}
BENCHMARK(BM_Aes128CbcEncrypt1KiB);

void BM_Aes128CbcEncryptWithFreshVector1KiB(benchmark::State& state) {
    const tr::Bytes plain = payload();
    const tr::Bytes key(16, 0x4B);
    for (auto _ : state) {
        tr::Bytes iv = tr::SecureRandom::bytes(16);
        benchmark::DoNotOptimize(tr::Aes128Cbc::encrypt(key, iv, plain));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}
BENCHMARK(BM_Aes128CbcEncryptWithFreshVector1KiB);

void BM_Base64Encode1KiB(benchmark::State& state) {
    const tr::Bytes plain = payload();
    for (auto _ : state)
        benchmark::DoNotOptimize(tr::Base64::encode(plain));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPayload));
}
BENCHMARK(BM_Base64Encode1KiB);

}  // namespace
