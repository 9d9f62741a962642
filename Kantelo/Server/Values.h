#pragma once

#include "Kantelo/Prosody/Edits.h"
#include "Kantelo/Voice/Speaker.h"
#include "ZorlinCore/Property/Value.h"

// Between the protocol's JSON and the engine's types. Numbers are clamped, and missing members take their defaults.
namespace Kantelo {

Delivery ReadDelivery(const Zorlin::Property::Value& request, const std::vector<std::string>& emotions);
std::vector<TokenEdit> ReadEdits(const Zorlin::Property::Value& edits);
Zorlin::Property::Value TokensToValue(const std::vector<Token>& tokens);

}
