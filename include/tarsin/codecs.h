/// \file
/// Tarsin transfer codecs and RFC 2047 header words: the one include that
/// gives all of them. Each subject has a header of its own:
/// tarsin/codec.h (Codec, Encoder, Decoder), tarsin/chunkcodecs.h
/// (ChunkEncoder, ChunkDecoder), tarsin/transferencodings.h (one-shot base64,
/// quoted-printable, uudecoding, base45), tarsin/yenc.h (yEnc) and
/// tarsin/headerwords.h (RFC 2047 encoded words, header encoders).
#ifndef TARSIN_CODECS_H
#define TARSIN_CODECS_H

#include <tarsin/chunkcodecs.h>
#include <tarsin/codec.h>
#include <tarsin/headerwords.h>
#include <tarsin/transferencodings.h>
#include <tarsin/yenc.h>

#endif // TARSIN_CODECS_H
