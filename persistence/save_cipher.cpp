// The cipher of the save file, the gain log and the decoy files, on OpenSSL's EVP interface.
#include <openssl/evp.h>

#include <array>
#include <memory>

#include "persistence/save_data_controller.h"

namespace cf {

namespace {

using Block = std::array<unsigned char, 16>;

// The key string's UTF-8 bytes in a zeroed 16-byte buffer, at most 16 of them. The same bytes
// are the key and the IV, as the file format has always had them.
Block KeyBytes(const std::string& key) {
  Block bytes{};
  for (size_t i = 0; i < key.size() && i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(key[i]);
  return bytes;
}

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Standard Base64 with its padding: whole groups of four, '=' only as the last one or two.
bool IsStrictBase64(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (size_t i = 0; i < text.size() - padding; ++i)
    if (!IsBase64Char(text[i])) return false;
  return true;
}

std::string Base64(const unsigned char* bytes, size_t length) {
  std::string out(4 * ((length + 2) / 3) + 1, '\0');
  int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes, static_cast<int>(length));
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

std::optional<std::string> FromBase64(const std::string& text) {
  if (!IsStrictBase64(text)) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int decoded =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                      reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (decoded < 0) return std::nullopt;
  // EVP_DecodeBlock counts the '=' padding as decoded zero bytes.
  size_t padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : text.back() == '=' ? 1 : 0;
  out.resize(static_cast<size_t>(decoded) - padding);
  return out;
}

}  // namespace

std::string SaveDataController::Encrypt(const std::string& data, const std::string& key) {
  const Block k = KeyBytes(key);
  CipherContext ctx(EVP_CIPHER_CTX_new());
  std::string cipher(data.size() + 16, '\0');
  int length = 0, tail = 0;
  auto* out = reinterpret_cast<unsigned char*>(cipher.data());
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.data(), k.data()) != 1 ||
      EVP_EncryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out + length, &tail) != 1)
    return {};  // only when OpenSSL itself cannot run; callers treat an empty text as a failure
  return Base64(out, static_cast<size_t>(length + tail));
}

std::optional<std::string> SaveDataController::Decrypt(const std::string& data, const std::string& key) {
  std::optional<std::string> cipher = FromBase64(data);
  if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;
  const Block k = KeyBytes(key);
  CipherContext ctx(EVP_CIPHER_CTX_new());
  std::string plain(cipher->size() + 16, '\0');
  int length = 0, tail = 0;
  auto* out = reinterpret_cast<unsigned char*>(plain.data());
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k.data(), k.data()) != 1 ||
      EVP_DecryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char*>(cipher->data()),
                        static_cast<int>(cipher->size())) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), out + length, &tail) != 1)
    return std::nullopt;  // a wrong key or a damaged text: the PKCS#7 padding does not check out
  plain.resize(static_cast<size_t>(length + tail));
  return plain;
}

}  // namespace cf
