/*
 * Numbers objects from 1 and gives each a token that its destructor empties.
 */
#include "platform/engine/Object.h"

namespace tr {
namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), token_(std::make_shared<LifeToken>(LifeToken{this})) {}

Object::~Object() {
    token_->object = nullptr;
}

}  // namespace tr
