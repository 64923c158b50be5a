// Player tokens: random secrets handed out once, kept by the server only as their hash.
#pragma once

#include <string>

namespace gridfall::server::Tokens {

// 32 random bytes from the system's secure generator, as 64 hexadecimal digits.
std::string NewToken();

// SHA-256 of the token, as hexadecimal. A token is random enough that a plain hash cannot be reversed.
std::string Hash(const std::string& token);

// The token of an "Authorization: Bearer TOKEN" header value, or "" when it is not of that form.
std::string FromAuthorization(const std::string& header);

}  // namespace gridfall::server::Tokens
