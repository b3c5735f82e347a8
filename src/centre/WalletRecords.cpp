/*
 * Reads each wallet record from one list element by copying the named members of the element into
 * the record's Json fields with kit::copyMembers, keeping the values as the service sent them.
 */
#include "centre/WalletRecords.h"

RecordModel RecordModel::fromJson(const kit::Json& element) {
    RecordModel record;
    kit::copyMembers(record, element,
                     {{&RecordModel::createtime, "createtime"},
                      {&RecordModel::money, "money"},
                      {&RecordModel::status, "status"},
                      {&RecordModel::type, "type"}});
    return record;
}

MyCommissionModel MyCommissionModel::fromJson(const kit::Json& element) {
    MyCommissionModel record;
    kit::copyMembers(record, element,
                     {{&MyCommissionModel::commission, "commission"},
                      {&MyCommissionModel::createtime, "createtime"},
                      {&MyCommissionModel::ordersn, "ordersn"},
                      {&MyCommissionModel::status, "status"}});
    return record;
}

SharebonusModel SharebonusModel::fromJson(const kit::Json& element) {
    SharebonusModel record;
    // The keys differ from the field names here: createtime fills time and guquan fills gqnum.
    kit::copyMembers(record, element,
                     {{&SharebonusModel::time, "createtime"},
                      {&SharebonusModel::money, "money"},
                      {&SharebonusModel::gqnum, "guquan"}});
    return record;
}
