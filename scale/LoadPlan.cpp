/*
 * Builds the send-everything plan, pointing at the caller's shared product list.
 */
#include "scale/LoadPlan.h"

namespace mv {

LoadPlan LoadPlan::everything(const QString& ip, const QList<Product>& products)
{
    LoadPlan plan;
    plan.m_ip = ip;
    plan.m_products = &products;
    return plan;
}

} // namespace mv
