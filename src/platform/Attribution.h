#pragma once

#include <map>
#include <string>

#include "platform/PlatformService.h"

namespace citadel {

// Install attribution and the app-activation report of the social network.
class Attribution : public PlatformService<Attribution> {
public:
    virtual ~Attribution() = default;

    virtual void Initialize(const std::string& developerKey, const std::string& appId) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    virtual void ReportAppActivation() = 0;
};

}  // namespace citadel
